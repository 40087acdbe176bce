#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/Common.h"
#include "foundation/ui/UINAME.h"

namespace kyv {

class GuideNode;

/// Starts the guides that explain a thing when the player first meets it. Main thread.
class GuideSystemController {
public:
    /// Null when `onlyExisting` and nobody has asked for it yet.
    static GuideSystemController* getInstance(bool onlyExisting = false);
    static void clear();
    /// At the game's end: clears the guides and stops the tutorials.
    static void endGame();

    void update(float) {}
    void guideChecker(int guideId, bool force = false);
    void initGuidingList();
    void callBackGuidingList(const std::string& payload);
    /// Asks the server for the list again.
    void init();
    /// Starts, as the rules allow, each guide that was running at the last logout, and forgets them.
    void autoGuideHandle();
    void addGuideView(UINAME view, int key, int value);
    void removeGuideView(UINAME view, int key);
    void updateGuideNode() {}

    int lastBuildingId = 0;  ///< The building spawned last.
    /// The context guides that are running, by id, with the node that each shows.
    std::map<int, Weak<Node>> runningGuides;

    // Records of the guides, kept on the server

    /// How often a guide has run, as the server keeps it. Counts wrap at 256.
    struct GuideInfo {
        std::uint8_t id = 0;
        std::uint8_t progress = 0;  ///< 1 while the guide runs.
        std::uint8_t count = 0;
        std::uint8_t maxCount = 0;  ///< Echoed to the server.
    };
    /// Ids at or above this have no entry in `guideMaxCount`.
    static constexpr int kGuideSlots = 86;

    /// How often each guide may run, by id.
    static const std::array<int, kGuideSlots>& guideMaxCount();
    /// Sends one record to the server.
    static void setGuideData(int guideId, int progress, int count, int maximum);
    void getGuideingList();

    /// A guide's node, once it is set up.
    void addGuideNode(int guideId, GuideNode* node);
    /// Ends a running guide and counts the run. `step` is not read.
    void removeGuideNode(int guideId, int step);
    /// The running guide's node, or null.
    GuideNode* runningGuide(int guideId) const;
    /// Has each running guide hide or place its floating text for what shows now, as its frame step does.
    void updateTips() const;
    /// The next z order for a raised highlight; the first is 10000.
    int nextGuideZ() { return ++guideZ_; }

    std::map<int, GuideInfo> records;
    std::set<int> done;        ///< Used up, as the server says.
    std::vector<int> pending;  ///< Running at the last logout; started again once the list is in.
    bool enabled = false;      ///< Set once the server's list has been applied.
    /// Guides noted by view with `addGuideView`; nothing in the game reads them.
    std::map<UINAME, std::map<int, int>> viewGuides;

private:
    int guideZ_ = 9999;
};

}  // namespace kyv
