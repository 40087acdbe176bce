/*
 * Decides which guides may start, keeps track of those that run and reports their progress to the
 * server. The first plain getInstance call makes the controller and asks for the server's list;
 * until callBackGuidingList has dealt with the answer, guideChecker drops requests. A guide that
 * has started is entered by addGuideNode, and removeGuideNode takes it out, counts the run and
 * starts what follows it. clear throws the controller away with all its state, so the next plain
 * getInstance call begins again with a new list.
 */
#include "views/guides/GuideSystemController.h"

#include <optional>
#include <utility>

#include "engine/io/Json.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/WSManager.h"
#include "systems/game/GuideHooks.h"
#include "systems/missions/MissionSystem.h"
#include "views/guides/GuideNode.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"

namespace kyv {

namespace {
// Holds the only controller. Its address stays the same until clear resets it, so a pointer from
// getInstance must not be kept past that.
std::optional<GuideSystemController> controller;

[[maybe_unused]] const bool hooked = [] {
    // Only a controller that the game has made is asked: one made now would drop the request, since it waits for the
    // server's list, and would ask for that list on behalf of whoever asked.
    GuideHooks::checker = [](int guideId, bool force) {
        if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
            guides->guideChecker(guideId, force);
        }
    };
    GuideHooks::buildingNoter = [](int buildingId) {
        if (GuideSystemController* guides = GuideSystemController::getInstance(true)) {
            guides->lastBuildingId = buildingId;
        }
    };
    return true;
}();

// Guides run once unless listed here. The table is built at compile time, where at() turns an id
// beyond the last slot into a build error. A maximum of 0, as for guide 13, refuses an unforced
// start as soon as the guide has a record.
constexpr std::array<int, GuideSystemController::kGuideSlots> kGuideMaxCount = [] {
    std::array<int, GuideSystemController::kGuideSlots> maxima{};
    maxima.fill(1);
    for (const auto& [guideId, maximum] :
         {std::pair{8, 5}, {11, 3}, {13, 0}, {25, 5}, {34, 2}, {35, 2}, {36, 2}, {40, 2}, {46, 3}, {47, 2}, {51, 3}}) {
        maxima.at(guideId) = maximum;
    }
    return maxima;
}();

/// The ids that have a slot in the table of maxima. The records keep their ids in a byte, so an id past the table
/// would land on another guide's record.
bool hasGuideSlot(int guideId) { return guideId >= 0 && guideId < GuideSystemController::kGuideSlots; }

/// What ending a guide leads to: the first mission, the next guide, or a page of the picture book on the HUD.
struct GuideFollowUp {
    int guideId;
    int icon;
};
// Each pair is a guide and the HUD icon that its end adds. removeGuideNode goes through the whole
// table, so one guide could have several rows.
constexpr GuideFollowUp kGuideIcons[] = {{2, 1}, {9, 3}, {14, 6}, {17, 7}, {20, 8}, {35, 14}, {39, 15}};
constexpr int kFirstGuide = 1;
constexpr int kFirstGuideMission = 315;
constexpr int kStartFishGuide = 20;
constexpr int kFishingGuide = 21;

// Keeps the low eight bits: 255 stays 255 and 256 becomes 0.
std::uint8_t asByte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

GuideSystemController* GuideSystemController::getInstance(bool onlyExisting) {
    if (!controller && !onlyExisting) {
        controller.emplace();
        controller->getGuideingList();
    }
    return controller ? &*controller : nullptr;
}

// Ends the guides without counting a run or sending a record. The map is moved out of the
// controller first, so that whatever releasing or detaching a node does to runningGuides cannot
// disturb this loop.
void GuideSystemController::clear() {
    if (!controller) {
        return;
    }
    for (auto& [guideId, running] : std::exchange(controller->runningGuides, {})) {
        if (Node* node = running.get()) {
            if (auto* guide = dynamic_cast<GuideNode*>(node)) {
                guide->releaseGuideNode();
            }
            node->removeFromParent();
        }
    }
    controller.reset();
}

void GuideSystemController::endGame() {
    clear();
    NoviceGuideMgr::endGame();
}

const std::array<int, GuideSystemController::kGuideSlots>& GuideSystemController::guideMaxCount() {
    return kGuideMaxCount;
}

void GuideSystemController::setGuideData(int guideId, int progress, int count, int maximum) {
    if (WSManager::instance) {
        WSManager::instance->setNoviceGuide(guideId, progress, count, maximum);
    }
}

void GuideSystemController::getGuideingList() {
    if (WSManager::instance) {
        WSManager::instance->getNoviceGuide();
    }
}

// Gives null for an id that is not running, for a node that has since been destroyed and for a
// node that is no GuideNode.
GuideNode* GuideSystemController::runningGuide(int guideId) const {
    const auto found = runningGuides.find(guideId);
    return found == runningGuides.end() ? nullptr : dynamic_cast<GuideNode*>(found->second.get());
}

void GuideSystemController::updateTips() const {
    for (const auto& [id, node] : runningGuides) {
        if (auto* guide = dynamic_cast<GuideNode*>(node.get())) {
            guide->updateTip();
        }
    }
}

// Starts a guide if the rules allow it. Forcing skips the run limit, the used-up set and the
// refusal of id 0, and leaves the bubbles of other guides alone; it does not skip the first check,
// so a guide cannot run twice at once.
void GuideSystemController::guideChecker(int guideId, bool force) {
    // Asked for before the server's list is in, a guide is dropped, not kept for later.
    if (!enabled || runningGuides.contains(guideId) || !hasGuideSlot(guideId)) {
        return;
    }
    if (!force) {
        const auto record = records.find(guideId);
        if (guideId == 0 || done.contains(guideId) ||
            (record != records.end() && record->second.count >= kGuideMaxCount.at(guideId))) {
            return;
        }
        for (const auto& [id, running] : runningGuides) {
            if (GuideNode* other = runningGuide(id)) {
                other->hideTextBubble();
            }
        }
    }
    Node* layer = UIViewMgr::getInstance()->getUILayer();
    if (const Ref<GuideNode> guide = GuideNode::create(guideId, 0); guide && layer) {
        layer->addChild(guide);
    }
}

void GuideSystemController::addGuideNode(int guideId, GuideNode* node) {
    // The reference is weak: the scene owns the node, and a node destroyed elsewhere reads as null
    // here instead of dangling.
    runningGuides[guideId] = Weak<Node>(node);
    if (const auto record = records.find(guideId); record != records.end()) {
        ++record->second.count;
        record->second.progress = 1;
        return;
    }
    const int maximum = hasGuideSlot(guideId) ? kGuideMaxCount.at(guideId) : 1;
    // A guide met for the first time gets a record and is reported as running, with a progress of
    // 1. That is what puts it in the pending list at a later login if it has not ended by then.
    records[guideId] = {asByte(guideId), 1, 0, asByte(maximum)};
    setGuideData(guideId, 1, 0, maximum);
}

// Takes the guide off the map and the screen, updates its record and then starts whatever depends
// on its end.
void GuideSystemController::removeGuideNode(int guideId, int /*step*/) {
    if (const auto running = runningGuides.find(guideId); running != runningGuides.end()) {
        const Weak<Node> node = running->second;
        // Erased before the node is released, so that the guide no longer counts as running while
        // it is torn down; the weak copy keeps the node within reach.
        runningGuides.erase(running);
        if (Node* shown = node.get()) {
            if (auto* guide = dynamic_cast<GuideNode*>(shown)) {
                guide->releaseGuideNode();
            }
            shown->removeFromParent();
        }
    }
    if (const auto record = records.find(guideId); record != records.end()) {
        GuideInfo& info = record->second;
        info.progress = 0;
        ++info.count;
        // The count sent stops at the maximum. callBackGuidingList tests for count equal to
        // maxCount, so a count of 6 with a maximum of 5 goes out as 5 and is recognised as used up
        // next time.
        setGuideData(guideId, 0, std::min(info.count, info.maxCount), info.maxCount);
    }

    if (guideId == kFirstGuide && MissionSystem::instance) {
        MissionSystem::instance->startMission(kFirstGuideMission, true);
    }
    if (guideId == kStartFishGuide) {
        guideChecker(kFishingGuide, false);
    }
    auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main);
    for (const GuideFollowUp& followUp : kGuideIcons) {
        if (followUp.guideId == guideId && hud) {
            hud->addGuideIcon(followUp.icon);
        }
    }
}

void GuideSystemController::initGuidingList() {
    if (const auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
        guideChecker(hud->debugNumber1, true);
    }
}

void GuideSystemController::init() { getGuideingList(); }

void GuideSystemController::autoGuideHandle() {
    // The list is emptied before the loop, so each id is tried once. The start is not forced, so
    // the usual limits still hold.
    for (const int id : std::exchange(pending, {})) {
        guideChecker(id);
    }
}

void GuideSystemController::addGuideView(UINAME view, int key, int value) { viewGuides[view][key] = value; }

void GuideSystemController::removeGuideView(UINAME view, int key) {
    if (const auto found = viewGuides.find(view); found != viewGuides.end()) {
        found->second.erase(key);
    }
}

void GuideSystemController::callBackGuidingList(const std::string& payload) {
    const std::optional<Json> list = Json::tryParse(payload);
    if (list && list->isArray()) {
        for (const Json& element : list->items()) {
            const int id = element["id"].asInt();
            if (!hasGuideSlot(id)) {
                // One unknown id costs only its own entry; the rest of the list is still applied.
                log::warning("the guide list names guide {}, which the game does not know; it is skipped", id);
                continue;
            }
            const int progress = element["progress"].asInt();
            const int count = element["count"].asInt();
            const int maxCount = element["maxCount"].asInt();
            const GuideInfo record{asByte(id), asByte(progress), asByte(count), asByte(maxCount)};
            // Sorts the entries: a guide that was running gets a record and a restart, one at its
            // maximum goes into the used-up set, and one below it only gets its record. A count of
            // 1 with a maximum of 3, not running, thus leaves the guide free to start again.
            if (progress == 1) {
                records[id] = record;
                pending.push_back(id);
            } else if (count == maxCount) {
                done.insert(id);
            } else if (count < maxCount) {
                records[id] = record;
            }
        }
    } else if (!payload.empty()) {
        log::warning("the guide list is no array: {}", payload);
    }
    // Set even when the payload is empty or no array, so that a bad list does not block the guides
    // for good. It must come before autoGuideHandle, because guideChecker drops requests while it
    // is false.
    enabled = true;
    autoGuideHandle();
}

}  // namespace kyv
