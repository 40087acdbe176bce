#pragma once

#include <map>
#include <string>

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// Starts the guides that explain a thing when the player first meets it. Main thread.
class GuideSystemController {
public:
    /// Null when `onlyExisting` and nobody has asked for it yet.
    static GuideSystemController* getInstance(bool onlyExisting = false);
    static void clear();

    void update(float) {}
    void guideChecker(int guideId, bool force = false);
    void initGuidingList();
    void callBackGuidingList(const std::string& payload);

    int lastBuildingId = 0;  ///< The building spawned last.
    /// The context guides that are running, by id, with the node that each shows.
    std::map<int, Weak<Node>> runningGuides;
};

}  // namespace kyv
