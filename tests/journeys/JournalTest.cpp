#include <algorithm>
#include <array>
#include <set>
#include <span>

#include "actors/player/Player.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "server/core/Request.h"
#include "server/rules/progress/Records.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/mailbox/MailBoxSystem.h"
#include "systems/missions/MissionSystem.h"
#include "tests/support/game/Journey.h"
#include "views/guides/GuideKuang.h"
#include "views/guides/GuideNode.h"
#include "views/guides/GuideSystemController.h"
#include "views/guides/NoviceGuideMgr.h"
#include "views/hud/MainView.h"
#include "views/missions/NewTaskView.h"
#include "views/missions/TaskTags.h"
#include "views/missions/TaskView.h"

namespace kyv {
namespace {

constexpr int kFirstChores = 1004;
/// A story mission: its title is what the HUD's tracker shows.
constexpr int kForest = 901;
constexpr std::string_view kForestTitle = "砍一棵，栽一棵";
/// A settle mission whose objective is met, and which only a claim finishes.
constexpr int kFence = 4101;
constexpr int kFenceCopper = 120;
/// Where a walk across the farm leads.
constexpr int kKitchen = 22009;

/// Later in the game: the first chores are done, and a story and a settle mission are going, the fence's grass cut.
void dealLaterMissions(Journey& journey) {
    journey.server().act(Journey::kAccount, [](server::Request& request) {
        auto& log = request.edit<server::MissionLog>();
        for (int id = 1001; id <= kFirstChores; ++id) {
            log.ongoing.erase(id);
            log.finished.insert(id);
        }
        log.ongoing[kForest] = {};
        log.ongoing[kFence].progress[0] = 5;
    });
}

NewTaskView& journal() { return Journey::view<NewTaskView>(UINAME::NewTask); }

void openFromHud(Journey& journey, std::string_view button, UINAME id) {
    ASSERT_TRUE(journey.waitUntil([&] { return journey.isShowing(button); })) << button;
    journey.tap(button);
    ASSERT_TRUE(journey.waitUntil([id] { return Journey::isOpen(id); }));
    journey.waitForTouches();
}

void tapBackdrop(Journey& journey) {
    journey.tap(Vec2{20, 20});
    journey.settle();
}

bool hasLock(Journey& journey, std::string_view tab) {
    for (const Ref<Node>& child : journey.showing(tab).children()) {
        if (const auto* image = dynamic_cast<const ui::Image*>(child.get());
            image && image->frame() && image->frame()->name == "task/suo.png") {
            return true;
        }
    }
    return false;
}

/// The missions that the journal of the HUD lists.
std::set<int> listedInJournal() {
    std::set<int> ids;
    for (const Ref<Node>& child : journal().widget<ui::ScrollView>("ScrollView_3").children()) {
        if (const auto* row = dynamic_cast<const TaskSubTagNode*>(child.get())) {
            ids.insert(row->missionId);
        }
    }
    return ids;
}

std::set<int> listedInOlderJournal() {
    std::set<int> ids;
    const auto& older = Journey::view<TaskView>(UINAME::Task);
    for (int section = 0; section < static_cast<int>(older.sectionCount()); ++section) {
        for (const ui::Text* row : older.rowsOf(section)) {
            ids.insert(std::any_cast<int>(row->userData));
        }
    }
    return ids;
}

/// The first lines of the finished list's cells.
std::vector<std::string> finishedCells(Journey& journey) {
    std::vector<std::string> lines;
    for (const Ref<Node>& cell : journey.showing<ui::ScrollView>("scroll").children()) {
        lines.push_back(dynamic_cast<const ui::Text&>(*cell->children().at(0)).string());
    }
    return lines;
}

TEST_F(Journey, Journal) {
    enterFarm();
    openFromHud(*this, "taskIcon", UINAME::NewTask);
    EXPECT_TRUE(hasLock(*this, "juqing"));
    EXPECT_TRUE(hasLock(*this, "anju"));
    tap("juqing");
    EXPECT_EQ(journal().currentTab(), NewTaskView::kAllSections) << "the story tab is locked";
    snapshot("1-locked");
    tapBackdrop(*this);

    dealLaterMissions(*this);
    logInAgain();
    openFromHud(*this, "taskIcon", UINAME::NewTask);
    EXPECT_FALSE(hasLock(*this, "juqing"));
    EXPECT_FALSE(hasLock(*this, "anju"));
    tap("anju");
    EXPECT_EQ(journal().selectedMissionId(), kFence);
    ASSERT_TRUE(isShowing("getReward")) << "the grass is cut";
    Node& rewards = showing("rewardList");
    ASSERT_EQ(rewards.children().size(), 3) << "copper, experience and carrots";
    const Ref<Node> carrotCell = rewards.children().back();
    tap(*carrotCell);
    EXPECT_TRUE(journal().hasSourcePopUp()) << "where the carrots come from";
    snapshot("2-settle");
    tap(*carrotCell);
    EXPECT_FALSE(journal().hasSourcePopUp());

    tap("juqing");
    EXPECT_EQ(journal().selectedMissionId(), kForest);
    tap("main_trace");
    tapBackdrop(*this);
    EXPECT_EQ(textOf("taskTitle"), kForestTitle);

    const int copper = game().money;
    const int carrots = inBackpack(10005);
    openFromHud(*this, "taskIcon", UINAME::NewTask);
    tap("anju");
    tap("getReward");
    EXPECT_FALSE(isOpen(UINAME::NewTask));
    settle();
    EXPECT_EQ(game().money, copper + kFenceCopper);
    EXPECT_EQ(inBackpack(10005), carrots + 2);
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kFence));

    openFromHud(*this, "taskIcon", UINAME::NewTask);
    const std::set<int> listed = listedInJournal();
    EXPECT_TRUE(listed.contains(kForest));
    tapBackdrop(*this);
    openFromHud(*this, "oldJournalBtn", UINAME::Task);
    EXPECT_EQ(listedInOlderJournal(), listed) << "both journals list the same missions";
    snapshot("3-older");
    tapBackdrop(*this);
    EXPECT_FALSE(isOpen(UINAME::Task));
    openFromHud(*this, "finishedBtn", UINAME::TaskFinsh);
    const std::vector<std::string> finished = finishedCells(*this);
    EXPECT_THAT(finished, testing::Contains("4101、完成任务:补好篱笆"));
    EXPECT_THAT(finished, testing::Contains("1001、完成任务:收拾院子"));
    snapshot("4-finished");
    tapBackdrop(*this);

    logInAgain();
    EXPECT_EQ(textOf("taskTitle"), kForestTitle);
    EXPECT_TRUE(MissionSystem::instance->isMissionFinish(kFence));
    EXPECT_EQ(game().money, copper + kFenceCopper);
}

/// The journals as the wider phones show them.
class JournalsInAWindow : public Journey, public testing::WithParamInterface<Size> {};

/// The buttons that the sample's scripts put on the HUD, and the screens they open.
constexpr std::array<std::pair<const char*, UINAME>, 5> kScriptButtons{{{"findWayBtn", UINAME::FindWay},
                                                                        {"favorBtn", UINAME::NpcApprove},
                                                                        {"oldJournalBtn", UINAME::Task},
                                                                        {"finishedBtn", UINAME::TaskFinsh},
                                                                        {"oldCardsBtn", UINAME::Card}}};

/// Every guide that puts an icon on the strip.
constexpr std::array kGuidesWithIcons{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 18};

/// Guide 6 frames the town's button with a tip beside it; guide 14 floats its tip over the world.
constexpr int kTownGuide = 6;
constexpr int kFloatingGuide = 14;
constexpr std::array<std::string_view, 5> kBesideTheTown{"townBtn", "mailbox", "partyMark", "party_txt",
                                                         "party_time_img"};

/// The bubble of a context guide's frame: the picture that hangs from the frame beside its own "kuang".
const Node* tipOf(const Node& holder) {
    for (const Ref<Node>& child : holder.children()) {
        if (dynamic_cast<const GuideKuang*>(child.get())) {
            for (const Ref<Node>& part : child->children()) {
                if (dynamic_cast<const ui::Image*>(part.get()) && part->name() != "kuang") {
                    return part.get();
                }
            }
        }
    }
    return nullptr;
}

bool isScriptButton(const Node& node) {
    return std::ranges::any_of(kScriptButtons, [&](const auto& button) { return node.name() == button.first; });
}

/// The boxes of what the HUD shows, but for the scripts' buttons and what holds the others. A context guide's frame
/// and bubble lie over the HUD for a while by design, and are left out.
void collectShowing(const Node& node, std::vector<std::pair<std::string, Rect>>& boxes) {
    if (!node.isVisible() || isScriptButton(node) || dynamic_cast<const GuideKuang*>(&node)) {
        return;
    }
    for (const Ref<Node>& child : node.children()) {
        collectShowing(*child, boxes);
    }
    const Rect box = node.worldBox();
    if (dynamic_cast<const ui::Widget*>(&node) && box.size().width > 0 && box.size().height > 0 &&
        box.size().width < Journey::game().windowSize.width / 2) {
        boxes.emplace_back(node.name().empty() ? node.parent()->name() : node.name(), box);
    }
}

TEST_P(JournalsInAWindow, ShowTheListsTheDetailsAndTheFinished) {
    Stage::get().setFrameSize(GetParam());
    dealLaterMissions(*this);
    enterFarm();
    // The first tip's icon follows the quick bag's guide, which the tool tutorial follows in turn: it is done here.
    NoviceGuideMgr::getInstance()->fishingGuide(1);
    ASSERT_TRUE(waitUntil([this] {
        return std::ranges::all_of(kScriptButtons, [this](const auto& button) { return isShowing(button.first); });
    }));

    // The scripts' buttons keep clear of each other and of all that the HUD shows, its buttons at their fullest: the
    // strip of guide icons with every icon, the party's mark, the month card's and the mine's buttons, the task panel,
    // the banner of a newly found item with its touch area; and of the label of a walk to a target.
    auto& hud = view<MainView>(UINAME::Main);
    CollectionSystem::instance->newItemQueue.assign({10005, 20001, 26001, 10002, 10003});
    hud.createNewItemNode();
    ASSERT_EQ(showing("newItemNode").children().size(), 2) << "the banner and its touch area";
    ASSERT_TRUE(Player::instance->setCompassTarget(kKitchen));
    for (const int guide : std::span(kGuidesWithIcons).first(3)) {
        hud.addGuideIcon(guide);
    }
    runFor(1);
    ASSERT_TRUE(GameHooks::instance->pathMarker->isShowing()) << "the walk's label";
    snapshot("corner");
    for (const int guide : kGuidesWithIcons) {
        hud.addGuideIcon(guide);
    }
    ASSERT_EQ(showing("guideIconNode").children().size(), kGuidesWithIcons.size());
    // The party's mark shows its clock in place of its caption.
    for (const char* situational : {"partyMark", "Image_daily_reward", "Button_2"}) {
        hud.setShown(situational, true);
    }
    hud.setShown("party_txt", false);
    std::vector<std::pair<std::string, Rect>> others{{"the walk's label", GameHooks::instance->pathMarker->worldBox()}};
    collectShowing(hud, others);
    for (const std::string_view name : {"task_bg", "guideIconNode", "newItemNode", "mailbox", "btn_vudize"}) {
        EXPECT_TRUE(std::ranges::any_of(others, [&](const auto& other) { return other.first == name; })) << name;
    }
    for (auto button = kScriptButtons.begin(); button != kScriptButtons.end(); ++button) {
        const Rect box = showing(button->first).worldBox();
        for (const auto& [name, other] : others) {
            EXPECT_FALSE(box.intersects(other)) << button->first << " and " << name;
        }
        for (auto next = std::next(button); next != kScriptButtons.end(); ++next) {
            EXPECT_FALSE(box.intersects(showing(next->first).worldBox())) << button->first << " and " << next->first;
        }
    }
    // The strip keeps to the gap between the top row's buttons, and scrolls there as far as its last icon.
    const Rect strip = showing("guideIconScroll").worldBox();
    for (const char* beside :
         {"townBtn", "mailbox", "partyMark", "Image_daily_reward", "btn_chongzhi", "btn_vudize", "btn_kachi"}) {
        EXPECT_FALSE(strip.intersects(showing(beside).worldBox())) << beside;
    }
    // A new chapter's banner keeps clear of the buttons and of the strip.
    hud.showStageText(213);
    for (const Ref<Node>& part : showing("stageText").children()) {
        const Rect box = part->worldBox();
        for (const auto& [name, other] : std::span(others).subspan(1)) {
            EXPECT_FALSE(box.intersects(other)) << "the banner's " << part->name() << " and " << name;
        }
        for (const auto& [button, screen] : kScriptButtons) {
            EXPECT_FALSE(box.intersects(showing(button).worldBox()))
                << "the banner's " << part->name() << " and " << button;
        }
    }
    // Two context guides' tips, one beside the town's button and one floating over the world: nothing that the HUD
    // shows covers their text, the mail pigeon with it, and the floating one covers neither the banner nor a button.
    MailBoxSystem::instance->anythingNew = true;
    hud.setShown("animPigeons", true);
    GuideSystemController& guides = *GuideSystemController::getInstance();
    guides.guideChecker(kTownGuide, true);
    guides.guideChecker(kFloatingGuide, true);
    runFor(1);
    GuideNode* townGuide = guides.runningGuide(kTownGuide);
    GuideNode* floatingGuide = guides.runningGuide(kFloatingGuide);
    ASSERT_TRUE(townGuide && townGuide->guideFrame && floatingGuide && floatingGuide->textBubble);
    const Node* townTip = tipOf(*townGuide->guideFrame);
    ASSERT_NE(townTip, nullptr);
    std::vector<std::pair<std::string, Rect>> shown;
    collectShowing(hud, shown);
    for (const auto& [button, screen] : kScriptButtons) {
        shown.emplace_back(button, showing(button).worldBox());
    }
    for (const Ref<Node>& part : showing("stageText").children()) {
        shown.emplace_back("the banner's " + part->name(), part->worldBox());
    }
    const std::pair<std::string, Rect> tips[] = {{"the town's tip", townTip->worldBox()},
                                                 {"the floating tip", floatingGuide->textBubble->worldBox()}};
    for (const auto& [tip, box] : tips) {
        for (const auto& [name, other] : shown) {
            // The town's tip points at its button, and lies over the mailbox's and the party's beside it while it
            // shows.
            if (tip == "the town's tip" &&
                (std::ranges::find(kBesideTheTown, name) != kBesideTheTown.end() || name.ends_with("redPoint"))) {
                continue;
            }
            EXPECT_FALSE(box.intersects(other)) << tip << " and " << name;
        }
    }
    snapshot("corner-full");
    guides.removeGuideNode(kFloatingGuide, 0);
    guides.removeGuideNode(kTownGuide, 0);
    showing<ui::ScrollView>("guideIconScroll").scrollToPercentHorizontal(100);
    const Rect last = showing("guideIconNode").children().back()->worldBox();
    EXPECT_EQ(strip.intersection(last), last) << "the last icon " << last << " in the strip " << strip;
    ASSERT_TRUE(waitUntil([] { return Player::instance->state == Player::PlayerState::IDLE; }, 3000));
    for (const char* situational : {"partyMark", "Image_daily_reward", "Button_2"}) {
        hud.setShown(situational, false);
    }

    // The banner takes no tap meant for them.
    for (const auto& [button, screen] : kScriptButtons) {
        ASSERT_FALSE(showing("newItemNode").children().empty()) << "the banner still shows";
        tap(button);
        EXPECT_TRUE(waitUntil([screen] { return isOpen(screen); })) << button;
        waitForTouches();
        tapBackdrop(*this);
        ASSERT_TRUE(waitUntil([screen] { return !isOpen(screen); })) << button;
    }

    openFromHud(*this, "taskIcon", UINAME::NewTask);
    tap(*showing("rewardList").children().front());
    // Copper's tip rises over the rewards beside it, and keeps off their heading.
    EXPECT_FALSE(showing("rewardList").children().back()->worldBox().intersects(showing("jiangli").worldBox()));
    snapshot("journal");
    tapBackdrop(*this);
    openFromHud(*this, "oldJournalBtn", UINAME::Task);
    snapshot("older");
    tapBackdrop(*this);
    openFromHud(*this, "finishedBtn", UINAME::TaskFinsh);
    snapshot("finished");
    tapBackdrop(*this);
}

INSTANTIATE_TEST_SUITE_P(Aspects, JournalsInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
