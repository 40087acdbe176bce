#pragma once

#include <vector>

#include "foundation/ui/BaseView.h"
#include "systems/friends/FriendModel.h"
#include "systems/visits/VisitSystem.h"

namespace kyv {

class Building;
class CharacterCard;
struct CraftRecipe;

/// One town to visit on the pier's grid: a friend with a dock, or a stranger found at random. Main thread.
class PierVisitItem : public BaseView {
public:
    static Ref<PierVisitItem> create();

    void setRandomData();
    void setFriendData(const PublicUserInfo& info);
};

/// The pier (view 53): the dock's boats and history, and the towns that a card can visit. A town is chosen here, the
/// card in the worker choice (view 64), which hands it back to start the visit. Main thread.
class PierVisitView : public BaseView {
public:
    static constexpr int kLowestTownLevel = 15;
    /// How long the random search has before the match is judged.
    static constexpr float kMatchSeconds = 0.12f;

    static Ref<PierVisitView> create();
    ~PierVisitView() override;

    void getFriend();
    void getBuildId(int itemId, Building* building);
    void initData();

    // From the worker choice, which hands over the chosen card and then starts the visit.

    void getCurrentcard(CharacterCard* card);
    /// -1 while the visit goes to a town chosen at random.
    int targetMode() const { return targetMode_; }
    void setStartRandVisit();
    void selectFriend();
    /// The server found nobody at random.
    void getRandomNull() { targetMode_ = 1; }

    void updataRecord();
    void updataFriend();
    void checkUpGradeVisiable();
    void updateTimeAndBoats();

    const std::vector<PublicUserInfo>& friendTargets() const { return friends_; }

protected:
    void initUI() override;
    void bindEvents() override;
    void update(float dt) override;

private:
    void setRandVisit(TouchPhase phase);
    void setFriendVisit(int index);
    void judgeMatch();
    void openWorkerChoice();
    void upgrade();

    int currentCardId_ = 0;
    std::vector<PublicUserInfo> friends_;
    std::vector<VisitingTask> tasks_;
    std::vector<VisitHistoryEntry> history_;
    int dockItemId_ = -1;
    int targetMode_ = -1;
    bool randomArmed_ = true;
    const CraftRecipe* upgradeRecipe_ = nullptr;
    Weak<Building> dock_;
};

}  // namespace kyv
