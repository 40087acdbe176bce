#pragma once

#include "foundation/ui/BaseView.h"

namespace kyv {

class Building;
class CharacterCard;

/// Sends a card visiting from the pier. Main thread.
class PierVisitView : public BaseView {
public:
    void getFriend();
    void getBuildId(int itemId, Building* building);
    void initData();

    // From the worker choice, which hands over the chosen card and then starts the visit.

    void getCurrentcard(CharacterCard* card);
    /// -1 while the visit goes to a town chosen at random.
    int targetMode() const;
    void setStartRandVisit();
    void selectFriend();
};

}  // namespace kyv
