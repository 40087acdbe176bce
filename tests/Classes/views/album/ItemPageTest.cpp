/*
 * Runs the album's item page against sets, counts and rewards that the tests feed in as server
 * frames. The frames go through receive() into CollectionSystem first; open() then builds the page
 * for one kind, so a set has to arrive before its page is opened. Taps travel back out as frames
 * read with sent(), and replies are either received as frames or handed to the page's callbacks
 * directly. Cells come from a cache in UINodeManager and are reused by later openings, which is
 * why each filling must set a cell's whole look.
 */
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/items/ItemProvider.h"
#include "tests/support/game/MapTest.h"
#include "views/album/CollectionItemNode.h"
#include "views/album/CollectionItemView.h"
#include "views/common/UINodeManager.h"

namespace kyv {
namespace {

using test::Frames;
using Page = CollectionChildType;
using State = CollectionSystem::EntryState;

/// A page of the album on its own, over the sample's tables, with the sets and the codex that each test receives.
class ItemPage : public test::MapTest {
protected:
    ItemPage() {
        loadSampleData();
        UINodeManager::init();
        frames::loadSheet("plist/collection.plist");
    }

    // Pets and livestock have fillings of their own; the other kinds share initItemData(). The
    // trailing sent() throws away frames from the opening, so a test's first sent() holds just
    // what its own steps caused. Each call replaces page_ without removing the earlier page from
    // the views: call removeFromParent() first when two pages must not overlap.
    CollectionItemView& open(Page kind) {
        page_ = CollectionItemView::create();
        views().addChildUILayer(page_.get());
        if (kind == Page::Pet) {
            page_->initPetData(kind);
        } else if (kind == Page::Livestock) {
            page_->initAnimalData(kind);
        } else {
            page_->initItemData(kind);
        }
        waitForTouches();
        sent();
        return *page_;
    }

    // Gives an empty string for a node that is no image or has no frame, so a comparison with a
    // path fails instead of crashing.
    static std::string pictureOf(const Node& node) {
        const auto* image = dynamic_cast<const ui::Image*>(&node);
        return image && image->frame() ? image->frame()->name : "";
    }
    static std::string claimLabel(const ui::Image& button) { return button.childByTag<PLabel>(1)->getString(); }
    static std::string claimCount(const ui::Image& button) { return button.childByTag<ui::Text>(2)->string(); }
    std::string shownName() {
        const auto* name = page_->widget<Node>("itemDetail").childByTag<ui::Text>(1);
        return name ? name->string() : "";
    }
    /// The touch area over a cell: the layout added right after it.
    void tapCell(const CollectionItemNode& cell) {
        // The loop ends one short because it reads the child after a match; writing index + 1 <
        // size also keeps an empty list from wrapping round.
        const auto& children = page_->widget<ui::ScrollView>("scrollview").inner().children();
        for (std::size_t index = 0; index + 1 < children.size(); ++index) {
            if (children[index].get() == &cell) {
                return tap(*children[index + 1]);
            }
        }
        // FAIL() returns from this helper alone, so the calling test goes on after the failure is
        // recorded.
        FAIL() << "no such cell";
    }

    /// The reward button, whichever picture it shows, inside the entry's panel and clear of the line beside it.
    static void expectBesideTheLine(CollectionItemView& page) {
        const Rect button = page.widget("rewardBtn").boundingBox();
        const Rect line = page.widget("rewardT").boundingBox();
        EXPECT_LE(button.maxX(), kEntryPanelRight) << "inside the panel";
        EXPECT_GT(button.x, line.maxX()) << "clear of the line";
    }
    static constexpr float kEntryPanelRight = 1580;

    // Bound before the constructor's body runs, so the instance must exist by the time the base
    // fixture is built.
    CollectionSystem& codex = *CollectionSystem::instance;
    // Keeps the page alive after removeFromParent(), until the next open() replaces it.
    Ref<CollectionItemView> page_;
};

TEST_F(ItemPage, BlocksStartNewRowsAndTheirButtonsSitAtTheirTops) {
    // With five cells to a row, seven things take rows 0 and 1, the next set's five take row 2 and
    // the last one row 3. Cells follow the order written here, not the ids: 10005 comes first, and
    // 10006 and 10007 wrap to the second row.
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":1,"10002":1,"10003":1,"10004":1,"10001":1,
                                                                  "10006":1,"10007":1}},
                     "2":{"type":0,"displayGroup":7,"require":{"11001":1,"11002":1,"11003":1,"11004":1,"19001":1}},
                     "3":{"type":0,"displayGroup":7,"require":{"19002":1}}})");
    // Three of 10005 count as one thing held: the claim reads 1/7 while the cell's amount reads 3.
    receive(R"(0260 {"itemMap":{"10005":3}})");
    CollectionItemView& page = open(Page::Plant);

    // Four rows, three gaps and a margin of 15: 860 + 54 + 15 = 929. Rows lie 215 + 18 = 233
    // apart, so 10006 in row 1 sits at 929 - 233 - 15 = 681.
    const float height = 215 * 4 + 18 * 3 + 15;
    EXPECT_EQ(page.widget<ui::ScrollView>("scrollview").innerSize().height, height);
    EXPECT_EQ(page.cellOf(10006)->position(), (Vec2{96.5f, height - 233 - 15}));
    EXPECT_EQ(page.cellOf(10007)->position(), (Vec2{96.5f + 193, height - 233 - 15}));
    EXPECT_EQ(page.cellOf(11001)->position(), (Vec2{96.5f, height - 2 * 233 - 15}));
    EXPECT_EQ(page.cellOf(19002)->position(), (Vec2{96.5f, height - 3 * 233 - 15}));
    // Pairs a set with the row it starts in; set 2 begins at row 2 because set 1 used two. The
    // first element's type fixes that of the braced ones after it.
    for (const auto& [mission, row] : {std::pair{1, 0}, {2, 2}, {3, 3}}) {
        EXPECT_EQ(page.claimButtonOf(mission)->position(), (Vec2{1002, height - 233.0f * row - 15})) << mission;
    }
    EXPECT_EQ(claimCount(*page.claimButtonOf(1)), "1/7");
    EXPECT_EQ(pictureOf(*page.claimButtonOf(1)), "ui/collection/greyBtn.png");

    // The first cell of the lowest set is selected and shown, and the cached cells are the page's.
    EXPECT_EQ(page.selectedCell(), page.cellOf(10005));
    EXPECT_EQ(page.cellOf(10005), UINodeManager::instance->nodeMap[NODENAME::CollectionItem][10005].get());
    EXPECT_EQ(shownName(), ItemProvider::instance->getTemplate(10005)->name);
    EXPECT_EQ(pictureOf(page.cellOf(10005)->widget("frame")), "ui/collection/itemSelect.png");
    EXPECT_EQ(page.cellOf(10005)->widget<ui::Text>("amount").string(), "3");
    EXPECT_FALSE(page.cellOf(10002)->widget("amount").isVisible());
}

TEST_F(ItemPage, AFewRowsKeepTheScenesHeightAndAnIdAskedTwiceGetsTwoCells) {
    // Both sets ask for 14001. Their two rows need 215 * 2 + 18 + 15 = 463, too little to grow the
    // inner container, which keeps the list's own height.
    receive(R"(0311 {"4":{"type":0,"displayGroup":2,"require":{"14001":1,"14002":1}},
                     "5":{"type":0,"displayGroup":2,"require":{"14001":1}}})");
    const Ref<Node> cached = UINodeManager::instance->nodeMap[NODENAME::CollectionItem][14001];
    CollectionItemView& page = open(Page::Food);
    const auto& grid = page.widget<ui::ScrollView>("scrollview");
    EXPECT_EQ(grid.innerSize().height, grid.size().height);
    EXPECT_EQ(page.cellOf(14001), cached.get());
    int cells = 0;
    for (const Ref<Node>& child : grid.inner().children()) {
        cells += dynamic_cast<CollectionItemNode*>(child.get()) ? 1 : 0;
    }
    // 14001 and 14002 for set 4, plus a separate 14001 for set 5; cellOf() still answers with the
    // cached one.
    EXPECT_EQ(cells, 3);
    EXPECT_EQ(claimCount(*page.claimButtonOf(5)), "0/1");
}

// A cached cell comes back with whatever the last opening left on it.
TEST_F(ItemPage, EachFillingSetsTheWholeLookOfItsState) {
    const Ref<CollectionItemNode> cell = CollectionItemNode::create();
    const std::string locked = pictureOf(cell->widget("frame"));
    // The count stays 4 throughout, so the hidden amount under Missing comes from the state and
    // not from the number.
    codex.collections[CollectionType::Item][10005] = 4;
    cell->setData(State::New, 10005);
    EXPECT_EQ(pictureOf(cell->widget("frame")), "ui/collection/itemNew.png");
    EXPECT_TRUE(cell->widget("new").isVisible());
    // Called between two fillings, so the locked picture checked next has to come from setData()
    // itself.
    cell->resetBg(true);

    cell->setData(State::Missing, 10005);
    EXPECT_EQ(pictureOf(cell->widget("frame")), locked);
    EXPECT_FALSE(cell->widget("new").isVisible());
    EXPECT_FALSE(cell->widget("amount").isVisible());
    EXPECT_EQ(cell->widget("frame").childByTag(1)->color(), (Color{135, 131, 124}));
    EXPECT_TRUE(cell->isNew) << "kept once set";

    cell->setData(State::Seen, 10005);
    EXPECT_EQ(pictureOf(cell->widget("frame")), "ui/collection/itemNormal.png");
    EXPECT_EQ(cell->widget("frame").childByTag(1)->color(), kWhite);
    EXPECT_TRUE(cell->widget("amount").isVisible());
    EXPECT_EQ(cell->widget<ui::Text>("amount").string(), "4");
    EXPECT_EQ(cell->widget("frame").children().size(), 1u) << "one picture";
}

TEST_F(ItemPage, ASetOfUnknownThingsShowsCellsWithoutPictures) {
    // Each set goes to a different page: type 0 to plants, 3 to pets, 4 to livestock. 10005 shares
    // a set with the unknown 99901 and must still get its picture.
    receive(R"(0311 {"30":{"type":0,"displayGroup":7,"require":{"99901":1,"10005":1}},
                     "31":{"type":3,"displayGroup":6,"require":{"99902":1}},
                     "32":{"type":4,"displayGroup":5,"require":{"99903":1}}})");
    CollectionItemView& plants = open(Page::Plant);
    EXPECT_EQ(plants.cellOf(99901)->widget("frame").childByTag(1), nullptr);
    EXPECT_NE(plants.cellOf(10005)->widget("frame").childByTag(1), nullptr);
    open(Page::Pet);
    open(Page::Livestock);
    expectLog("album: a set asks for the unknown item 99901");
    expectLog("album: a set asks for the unknown pet 99902");
    expectLog("album: no figure spine/domestic/99903_1 for entry 99903");
}

TEST_F(ItemPage, LeavingANewCellReadsItEachTime) {
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":1,"10002":1}}})");
    receive(R"(0260 {"itemMap":{"10005":1,"10002":1}})");
    // Whatever the name suggests, this leaves 10002 as seen: leaving its cell below sends nothing,
    // while 10005 stays new.
    codex.setItemUnread(10002, 1);
    CollectionItemView& page = open(Page::Plant);
    // A reference to a list that grows as events are delivered, so it is taken before the tap and
    // read after deliverEvents().
    const auto& dots = listen(GameCustomEvent::COLLECTION_BTN_WARNING);
    CollectionItemNode& fresh = *page.cellOf(10005);
    ASSERT_TRUE(fresh.isNew);

    tapCell(*page.cellOf(10002));
    deliverEvents();
    // The frame names 10005, the cell being left, and not 10002, which was tapped.
    EXPECT_EQ(sent(), Frames{"0320 3:10005,1"});
    EXPECT_EQ(dots.size(), 1u);
    EXPECT_FALSE(fresh.widget("new").isVisible());
    EXPECT_EQ(pictureOf(fresh.widget("frame")), "ui/collection/itemNormal.png");
    EXPECT_EQ(page.selectedCell(), page.cellOf(10002));

    // A cell that was seen reads nothing when it is left; one built new reads again each time.
    tapCell(fresh);
    EXPECT_EQ(sent(), Frames{});
    tapCell(*page.cellOf(10002));
    EXPECT_EQ(sent(), Frames{"0320 3:10005,1"});
}

TEST_F(ItemPage, ACompleteSetClaimsAndItsOwnButtonTurns) {
    // The counts received next make these sets 2/2, 1/1 and 0/2, so 6 and 7 can be claimed and 8
    // cannot.
    receive(R"(0311 {"6":{"type":0,"displayGroup":9,"require":{"12002":1,"12004":1}},
                     "7":{"type":0,"displayGroup":9,"require":{"12006":1}},
                     "8":{"type":0,"displayGroup":9,"require":{"12007":1,"12009":1}}})");
    receive(R"(0260 {"itemMap":{"12002":1,"12004":1,"12006":1}})");
    CollectionItemView& page = open(Page::Ore);
    ui::Image& six = *page.claimButtonOf(6);
    ui::Image& seven = *page.claimButtonOf(7);
    EXPECT_EQ(claimCount(six), "2/2");
    EXPECT_EQ(pictureOf(six), "ui/collection/greenBtn.png");

    tap(*page.claimButtonOf(8));
    EXPECT_EQ(sent(), Frames{}) << "an incomplete set sends nothing";
    tap(six);
    // Tapped before any reply to set 6, so two claims are open at once and a reply must find its
    // own button.
    tap(seven);
    EXPECT_EQ(sent(), (Frames{"0309 6", "0309 7"}));
    page.rewardBtnCallback(7);
    EXPECT_EQ(claimLabel(seven), "已领取");
    EXPECT_EQ(pictureOf(seven), "ui/collection/greyBtn.png");
    EXPECT_EQ(seven.childByTag(2)->position(), (Vec2{37, 24}));
    EXPECT_EQ(claimLabel(six), "领取") << "the other claim is still out";
    page.rewardBtnCallback(99);
    EXPECT_EQ(claimLabel(six), "领取");

    // This time the reply arrives as a frame; after it a tap on the same set must send nothing.
    receive("0309 6");
    tap(six);
    EXPECT_EQ(sent(), Frames{}) << "received";
}

TEST_F(ItemPage, TheRewardLineClimbsItsRungs) {
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":1,"10002":1}}})");
    // With 60 of 10005 held, both its rungs, 10 and 50, are reached, and the line shows the lowest
    // unclaimed one. 10002 has a count of -1, which is treated as nothing left to claim although
    // five are held.
    receive(R"(0325 [{"id":1,"type":0,"itemId":10005,"count":10},{"id":2,"type":0,"itemId":10005,"count":50},
                     {"id":3,"type":0,"itemId":10002,"count":-1}])");
    receive(R"(0260 {"itemMap":{"10005":60,"10002":5}})");
    CollectionItemView& page = open(Page::Plant);
    ui::Widget& button = page.widget("rewardBtn");
    EXPECT_EQ(page.widget<ui::Text>("rewardT").string(), "数量达10份可领取奖励");
    EXPECT_EQ(pictureOf(button), "ui/collection/getReward.png");
    expectBesideTheLine(page);
    tap(button);
    EXPECT_EQ(sent(), Frames{"0327 1"});

    // The reply comes first and the page's callback second, since the callback redraws the line
    // from the rungs already claimed: 10 gives way to 50.
    receive("0327 1");
    page.singleRewardBtnCallback();
    EXPECT_EQ(page.widget<ui::Text>("rewardT").string(), "数量达50份可领取奖励");
    receive("0327 2");
    page.singleRewardBtnCallback();
    EXPECT_EQ(page.widget<ui::Text>("rewardT").string(), "已全部领取");
    EXPECT_EQ(pictureOf(button), "ui/newSquad/greyBtn.png");
    expectBesideTheLine(page);
    tap(button);
    EXPECT_EQ(sent(), Frames{});

    // Changes the selection; sent() then drops what leaving 10005 sent, so the last check sees the
    // tap alone.
    page.jumpToScrollView(10002);
    sent();
    EXPECT_EQ(page.widget<ui::Text>("rewardT").string(), "已全部领取") << "a rung of -1";
    EXPECT_EQ(pictureOf(button), "ui/newSquad/greyBtn.png");
    tap(button);
    EXPECT_EQ(sent(), Frames{});
}

TEST_F(ItemPage, BadClaimRepliesAreLoggedAndChangeNothing) {
    receive(R"(0311 {"61":{"type":0,"displayGroup":9,"require":{"12002":1}}})");
    receive(R"(0260 {"itemMap":{"12002":1}})");
    CollectionItemView& page = open(Page::Ore);
    const std::pair<const char*, const char*> cases[] = {
        {"0309 ERROR", "rejected 0309 RECEIVE_COLLECTION_MISSION_REWARD: ERROR"},
        {"0309 six", "rejected 0309 RECEIVE_COLLECTION_MISSION_REWARD: six"},
        {"0327 ERROR", "rejected 0327 RECEIVE_SINGLE_ITEM_COLLECTION_MISSION_REWARD: ERROR"},
        {"0327 ", "rejected 0327 RECEIVE_SINGLE_ITEM_COLLECTION_MISSION_REWARD: "}};
    for (const auto& [reply, line] : cases) {
        // Counted before and after, so lines from earlier cases do not matter and a reply logged
        // twice fails.
        const int before = logCount(line);
        receive(reply);
        EXPECT_EQ(logCount(line), before + 1) << reply;
    }
    // 12002 is held, so set 61 was claimable all along; a rejected reply must leave it so.
    EXPECT_FALSE(codex.checkMissionReward(61));
    EXPECT_EQ(claimLabel(*page.claimButtonOf(61)), "领取");
}

TEST_F(ItemPage, AJumpSelectsAndScrollsAndAnUnknownIdKeepsTheSelection) {
    std::string ids;
    for (int id = 10001; id <= 10007; ++id) {
        ids += fmt::format("{}\"{}\":1", ids.empty() ? "" : ",", id);
    }
    // In the format string doubled braces print as one, so {{{}}} becomes the list of ids inside a
    // single pair.
    receive(fmt::format(R"(0311 {{"1":{{"type":0,"displayGroup":7,"require":{{{}}}}},
                                  "2":{{"type":0,"displayGroup":7,"require":{{"11001":1,"11002":1}}}},
                                  "3":{{"type":0,"displayGroup":7,"require":{{"19001":1}}}}}})",
                        ids));
    CollectionItemView& page = open(Page::Plant);
    page.jumpToScrollView(12345);
    EXPECT_EQ(page.selectedCell(), page.cellOf(10001));
    page.jumpToScrollView(19001);
    EXPECT_EQ(page.selectedCell(), page.cellOf(19001));
    EXPECT_EQ(shownName(), ItemProvider::instance->getTemplate(19001)->name);
    const auto& grid = page.widget<ui::ScrollView>("scrollview");
    const float height = grid.innerSize().height;
    // 0 is the top and 100 the bottom. The sets fill four rows, 929 high, and 19001 sits in the
    // last at y = 215: 100 - 21500 / 929 is about 76.9.
    EXPECT_NEAR(grid.percentVertical(), 100 - 100 * page.cellOf(19001)->position().y / height, 0.01);
}

TEST_F(ItemPage, APageOfFoodCostsAndItsTooltipsCloseOnTheBackground) {
    receive(R"(0311 {"4":{"type":0,"displayGroup":2,"require":{"14001":1}}})");
    CollectionItemView& page = open(Page::Food);
    Node& costs = page.widget<Node>("needNode");
    ASSERT_FALSE(costs.children().empty());
    // Opens popup 1; the price tooltip opens next, and after one tap on the background neither may
    // be left.
    tap(*costs.children()[1]);
    EXPECT_NE(page.popUp(1), nullptr);
    tap("priceImg");
    EXPECT_TRUE(page.widget<Node>("priceNode").isVisible());
    // The background, between the list and the panel.
    tap(page.widget("frame").toWorld({1046, 465}));
    EXPECT_EQ(page.popUp(1), nullptr);
    EXPECT_FALSE(page.widget<Node>("priceNode").isVisible());
}

// A line that points nowhere is left out: nothing of the entry shown before stays under the new one's name.
TEST_F(ItemPage, ALineThatPointsNowhereLeavesNothingOfTheEntryBefore) {
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":1,"10002":1,"10003":1}},
                     "6":{"type":0,"displayGroup":9,"require":{"12002":1,"12004":1}}})");
    // The sources are edited before the page opens. 10002 points at a seller and a seed that
    // cannot be found, 10003 at nothing; 10005 keeps its sample sources and is shown first.
    auto& plants = codex.sources[Page::Plant];
    plants[10002].sourceMap = {{CollectionSourceType::Npc, 999}, {CollectionSourceType::Seed, 99999}};
    plants[10003].sourceMap = {};
    codex.sources[Page::Ore][12004].sourceMap = {};
    expectLog("album: the seller 999 is no resident with a building");
    expectLog("album: plant 10002 names no seed");
    expectLog("album: plant 10003 names no seed");

    CollectionItemView& page = open(Page::Plant);
    Node& sources = page.widget<Node>("sourceNode");
    const auto pictureShown = [&] { return pictureOf(*page.widget("childTag").childByTag(1)); };
    // These three prove that the first entry drew something that has to be cleared; without them
    // the checks in the loop could pass on a page that draws nothing.
    ASSERT_NE(sources.childByTag(2), nullptr) << "the first plant names its seller";
    ASSERT_FALSE(page.widget<Node>("needNode").children().empty());
    ASSERT_FALSE(page.widget<Node>("seasonNode").children().empty());
    for (const int id : {10002, 10003}) {
        tapCell(*page.cellOf(id));
        for (const int tag : {1, 2, 4}) {
            EXPECT_EQ(sources.childByTag(tag), nullptr) << id << " tag " << tag;
        }
        EXPECT_TRUE(page.widget<Node>("needNode").children().empty()) << id;
        EXPECT_TRUE(page.widget<Node>("seasonNode").children().empty()) << id;
        EXPECT_EQ(pictureShown(), ItemProvider::instance->getTemplate(id)->frameName) << id;
    }

    // References into the plant page, sources and pictureShown included, are not for use past the
    // next open().
    page_->removeFromParent();
    CollectionItemView& ores = open(Page::Ore);
    Node& oreSources = ores.widget<Node>("sourceNode");
    ASSERT_NE(oreSources.childByTag(5), nullptr) << "the first ore stands on its rock";
    tapCell(*ores.cellOf(12004));
    // Tag 5 was there for the first ore, so its absence now shows that the change of selection
    // cleared it.
    for (const int tag : {1, 2, 4, 5, 6}) {
        EXPECT_EQ(oreSources.childByTag(tag), nullptr) << "tag " << tag;
    }
    EXPECT_NE(ores.widget<Node>("needNode").childByTag(7), nullptr) << "the ore cell is always drawn";
}

/// Each kind of page as a player would see it, beside the album's buttons, in a window of each width.
class ItemPageInAWindow : public ItemPage, public testing::WithParamInterface<Size> {};

TEST_P(ItemPageInAWindow, ShowsEachKind) {
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    receive(R"(0311 {"1":{"type":0,"displayGroup":7,"require":{"10005":1,"10002":1,"10003":1,"11002":1,"19001":1,
                                                                  "10004":1}},
                     "4":{"type":0,"displayGroup":2,"require":{"14001":1,"14002":1,"14003":1}},
                     "5":{"type":0,"displayGroup":8,"require":{"16001":1,"17001":1}},
                     "6":{"type":0,"displayGroup":9,"require":{"12002":1,"12006":1}},
                     "9":{"type":0,"displayGroup":10,"require":{"21001":1,"42001":1}},
                     "11":{"type":0,"displayGroup":3,"require":{"22002":1,"22009":1}},
                     "20":{"type":3,"displayGroup":6,"require":{"1":1,"2":1}},
                     "21":{"type":4,"displayGroup":5,"require":{"1":1,"2":1}}})");
    receive(R"(0325 [{"id":1,"type":0,"itemId":10005,"count":10}])");
    receive(R"(0260 {"itemMap":{"10005":12,"10002":1,"14001":2,"16001":1,"12002":4,"12006":1,"21001":1},
                     "petMap":{"1":1},"animalMap":{"1":2}})");
    codex.setItemUnread(10005, 1);
    for (const auto& [kind, name] : {std::pair{Page::Plant, "plants"},
                                     {Page::Food, "food"},
                                     {Page::Fish, "fish"},
                                     {Page::Ore, "ores"},
                                     {Page::Product, "products"},
                                     {Page::Building, "buildings"},
                                     {Page::Pet, "pets"},
                                     {Page::Livestock, "livestock"}}) {
        // page_ is empty on the first pass; after that the earlier page goes, so each snapshot
        // shows one page.
        if (page_) {
            page_->removeFromParent();
        }
        open(kind);
        runFor(0.1f);
        snapshot(name);
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, ItemPageInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // the sizes should be whole numbers, as in 1920x1080.
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
