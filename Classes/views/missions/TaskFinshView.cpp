/*
 * Lists the finished missions as cells of centred text in a scroll area. Opening stores their ids
 * in rising order, sizes the inner area from their number and then looks each mission up again to
 * fill its cell. The sizing has to come before the filling, because cells are placed downwards
 * from the top of the inner area. A release on panel_box hides the view.
 */
#include "views/missions/TaskFinshView.h"

#include <algorithm>

#include "core/MainGame.h"
#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/ItemProvider.h"
#include "systems/missions/MissionSystem.h"

namespace kyv {
namespace {

// Each mission on a cell of the game's own, rather than a flat block of colour.
constexpr std::string_view kCellPicture = "theme/cell";
constexpr int kItemsPerLine = 3;
constexpr float kTextSize = 20;
// Upper edges of the text lines within a cell 200 high. showAll reads one height per line through
// at(), which throws if a line is added without a height.
constexpr std::array kLineHeights{176.f, 132.f, 88.f, 44.f};

std::string rewardLine(const Mission& mission) {
    // At the highest town level the experience is left out of the line, even if the mission names
    // some.
    if (MainGame::instance->isMaxTownLvl()) {
        return fmt::format("金钱X{} 钻石X{}", mission.rewardMoney, mission.rewardDiamond);
    }
    return fmt::format("金钱X{} 城镇经验X{} 钻石X{}", mission.rewardMoney, mission.rewardExp, mission.rewardDiamond);
}

std::string itemLine(const Mission& mission) {
    std::string text;
    for (std::size_t index = 0; index < mission.rewardItems.size(); ++index) {
        const RewardItem& reward = mission.rewardItems[index];
        const Item* item = ItemProvider::instance->getTemplate(reward.itemId);
        if (!item) {
            // The notice brings its own line break. An unknown item still counts in the index, so
            // the breaks below follow the position in the reward list and not the number of names
            // written.
            text += "itemList目前还没有该itemId\n";
            continue;
        }
        text += fmt::format("{}X{} ", item->name, reward.amount);
        // True at indexes 2, 5, 8 and so on.
        if (index % kItemsPerLine == kItemsPerLine - 1) {
            text += '\n';
        }
    }
    return text;
}

}  // namespace

// A strict less-than, as std::sort requires; both pointers must be non-null.
bool missionComparator(const Mission* a, const Mission* b) { return a->missionId < b->missionId; }

Ref<TaskFinshView> TaskFinshView::create() { return createView<TaskFinshView>("game/taskFinsh/taskFinshView.csb"); }

void TaskFinshView::initUI() {
    adaptiveMaskLayer("panel_box");
    std::vector<Mission*> finished = MissionSystem::instance->getFinishedList();
    std::ranges::sort(finished, missionComparator);
    for (const Mission* mission : finished) {
        finishedList_.push_back(mission->missionId);
    }
    setScroll();
    showAll();
}

void TaskFinshView::bindEvents() {
    onRelease("panel_box", [] { UIViewMgr::getInstance()->hideView(UINAME::TaskFinsh); });
}

void TaskFinshView::setScroll() {
    auto& scroll = widget<ui::ScrollView>("scroll");
    // Rounds up, so an odd last mission gets a row: five missions give (5 + 1) / 2 = 3 rows and a
    // height of 3 * 250 = 750.
    const auto rows = static_cast<float>((finishedList_.size() + 1) / 2);
    const Size inner = scroll.innerSize();
    scroll.setInnerSize({inner.width, std::max(inner.height, (kCellSize.height + kCellGap) * rows)});
}

void TaskFinshView::showAll() {
    auto& scroll = widget<ui::ScrollView>("scroll");
    const float top = scroll.innerSize().height;
    for (std::size_t index = 0; index < finishedList_.size(); ++index) {
        const Mission* mission = MissionSystem::instance->getMissionById(finishedList_[index]);
        if (!mission) {
            // The index still moves on, so the place stays empty and the later cells keep theirs.
            continue;
        }
        // Index 3 is the right-hand cell of the second row: x is 600 and y is top - 250.
        const Vec2 corner{(kCellSize.width + kCellGap) * static_cast<float>(index % 2),
                          top - (kCellSize.height + kCellGap) * static_cast<float>(index / 2)};
        auto& cell = addAt<ui::Layout>(scroll, corner, {0, 1}, kCellSize);
        cell.setBackgroundPicture(kCellPicture);
        const std::array lines{fmt::format("{}、完成任务:{}", mission->missionId, mission->title), rewardLine(*mission),
                               itemLine(*mission), std::string()};
        for (std::size_t line = 0; line < lines.size(); ++line) {
            auto& text = addAt<ui::Text>(cell, {kCellSize.width / 2, kLineHeights.at(line)}, {0.5f, 1}, lines[line],
                                         kGameFont, kTextSize);
            text.setTextColor(kBlack);
        }
    }
}

}  // namespace kyv
