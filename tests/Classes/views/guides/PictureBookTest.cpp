#include <gmock/gmock.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "server/LocalServer.h"
#include "server/rules/belongings/Belongings.h"
#include "systems/collection/CollectionSystem.h"
#include "systems/game/GameHooks.h"
#include "systems/milestones/LiChengDataMrg.h"
#include "systems/missions/MissionSystem.h"
#include "tests/Classes/views/hud/Hud.h"
#include "views/guides/LiCheng_Main.h"
#include "views/guides/NewGuideView.h"
#include "views/missions/CommonPop_Licheng.h"

namespace kyv {
namespace {

using testing::ElementsAre;

// Each character is one wide, so that the cases can be worked out by hand.
float onePerCharacter(const std::string& text) { return static_cast<float>(text.size()); }

// One page and the layout expected of it. Entry i of positions and of coloured both describe piece
// i, so the two lists must be equally long; only positions is checked against the result.
struct PieceCase {
    const char* name;
    NewGuideView::TextInfo page;
    std::vector<Vec2> positions;
    std::vector<bool> coloured;
    float widest;
};

// The text is cut at each '#', and a format entry colours the piece whose index it names, counted
// from 0. In "aa#bbb#c" with index 1, the pieces start at 0, 2 and 5 and only "bbb" is coloured.
TEST(PictureBookPieces, ColouredPiecesAndLineBreaks) {
    const auto as = [](std::size_t count) { return std::string(count, 'a'); };
    // Lines lie 35 apart. With 600 characters before it, the coloured "b" starts at 600, past 599,
    // and drops to (0, -35), with "c" after it at 1. An uncoloured piece behind the last mark that
    // has to drop starts at -10 instead. An entry for index 1 that comes after one for index 2
    // colours nothing.
    const PieceCase cases[] = {
        {"no mark", {"abc", {}}, {{0, 0}}, {false}, 0},
        {"one coloured piece", {"aa#bbb#c", {{"#ff0000", 1}}}, {{0, 0}, {2, 0}, {5, 0}}, {false, true, false}, 6},
        {"a later index first",
         {"a#b#c", {{"#ff0000", 2}, {"#00ff00", 1}}},
         {{0, 0}, {1, 0}, {2, 0}},
         {false, false, true},
         2},
        // A piece that starts past 599 goes to the next line; one that starts at 599 stays.
        {"a break past 599",
         {as(600) + "#b#c", {{"#ff0000", 1}}},
         {{0, 0}, {0, -35}, {1, -35}},
         {false, true, false},
         600},
        {"no break at 599",
         {as(599) + "#b#c", {{"#ff0000", 1}}},
         {{0, 0}, {599, 0}, {-10, -35}},
         {false, true, false},
         599},
        {"a break in the tail",
         {as(300) + "#" + as(300) + "#c", {{"#ff0000", 0}}},
         {{0, 0}, {300, 0}, {-10, -35}},
         {true, false, false},
         600},
    };
    for (const PieceCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Starts at a value that no case expects, so a layout that never writes the width fails
        // even where 0 is right.
        float widest = -1;
        const auto laid = NewGuideView::layOutPieces(each.page, onePerCharacter, widest);
        // Stops here on a different count, since the loop below indexes the expected lists by the
        // laid pieces.
        ASSERT_EQ(laid.size(), each.positions.size());
        for (std::size_t i = 0; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i].position, each.positions[i]) << i;
            EXPECT_EQ(laid[i].color != kBlack, each.coloured[i]) << i;
        }
        EXPECT_EQ(widest, each.widest);
    }
}

// Of the bad values, one is a digit short and one has the right length but ends in a letter that
// is no hex digit. Both the length and the digits therefore have to be checked.
TEST(PictureBookPieces, AColourThatIsNoHexTripletLeavesItsPieceBlack) {
    EXPECT_EQ(NewGuideView::parseColor("#2E8B57"), (Color{0x2e, 0x8b, 0x57, 255}));
    for (const char* bad : {"#12345", "#12345g", "red", ""}) {
        EXPECT_EQ(NewGuideView::parseColor(bad), kBlack) << bad;
    }
}

class PictureBook : public Hud {
protected:
    // Opens the book and gives it its entry; the pages exist only after setData(). It throws
    // because it returns a reference, and gtest's ASSERT macros need a function that returns void.
    NewGuideView& openTip(int id) {
        auto* book = views().showView<NewGuideView>(UINAME::NewGuide);
        if (!book) {
            throw std::runtime_error("the book did not open");
        }
        book->setData(id);
        step();
        return *book;
    }
    // The texts in child order, which is the order of the pieces. The cast to a reference throws
    // if a child of another type turns up, so a wrong node can't pass unseen.
    static std::vector<std::string> pieces(const NewGuideView& book) {
        std::vector<std::string> texts;
        for (const Ref<Node>& child : book.findWidget<Node>("desNode")->children()) {
            texts.push_back(dynamic_cast<const ui::Text&>(*child).string());
        }
        return texts;
    }
    // Reads the town's jade from the server's own record, so that a reward counted by the client
    // alone is noticed.
    int serverJade() {
        settle();
        int jade = 0;
        server().act(kAccount, [&](server::Request& request) { jade = request.read<server::Town>().jade; });
        return jade;
    }
};

TEST_F(PictureBook, TheBookTurnsItsPagesWithinTheTipAndClosingPaysFiveJade) {
    // Taken before the book opens, so that the difference at the end is what the whole visit paid.
    const int jade = GameHooks::instance->diamond;
    NewGuideView& book = openTip(2);
    EXPECT_EQ(book.maxPage, 3);
    EXPECT_THAT(pieces(book), ElementsAre("在翻好的土地上选中", "种子", "即可播种。"));
    const float bookWidth = showing("bg").size().width;
    // The row of dots moves left by 17.25 for each page: three pages put it 51.75 left of the
    // middle.
    EXPECT_FLOAT_EQ(showing("page").x(), bookWidth / 2 - 3 * 17.25f);
    EXPECT_FALSE(showing<Sprite>("P_3").isShowing() && isShowing("P_4"));
    // The dot of the current page wears the frame ending in _2 and the others the plain one; after
    // the turns below, the first and the third have swapped.
    EXPECT_EQ(showing<Sprite>("P_1").frame()->name, "guide/P_1_2.png");
    EXPECT_NE(showing("bg").childByName("texture"), nullptr);
    snapshot("page-1");

    // There is no page before the first, so the tap leaves the book on page 1.
    tap("leftBtn");
    EXPECT_EQ(book.curPage, 1);
    // One turn more than there are pages left: the page goes 2, 3 and stays at 3.
    for (int turn = 0; turn < 3; ++turn) {
        tap("rightBtn");
        waitForTouches();
    }
    EXPECT_EQ(book.curPage, 3);
    EXPECT_EQ(showing<Sprite>("P_1").frame()->name, "guide/P_1.png");
    EXPECT_EQ(showing<Sprite>("P_3").frame()->name, "guide/P_3_2.png");

    tap(Vec2{20, 20});
    EXPECT_FALSE(isOpen(UINAME::NewGuide));
    EXPECT_THAT(takeToasts(), testing::Contains("获得了5宝玉！"));
    EXPECT_EQ(GameHooks::instance->diamond, jade + 5);
    EXPECT_EQ(serverJade(), jade + 5);
}

TEST_F(PictureBook, ABookFileThatDoesNotParseShowsAnEmptyPageAndStillPays) {
    // The array is cut off in the middle, so no entry can be read. The book falls back to one page
    // with one empty piece, and the reward doesn't depend on the content.
    provideFile("guideInfo.json", "[{\"id\": 2,");
    expectLog("does not parse");
    const int jade = GameHooks::instance->diamond;
    NewGuideView& book = openTip(2);
    EXPECT_EQ(book.maxPage, 1);
    EXPECT_THAT(pieces(book), ElementsAre(""));
    tap(Vec2{20, 20});
    EXPECT_EQ(serverJade(), jade + 5);
}

// Past the seven dots, with a colour that is no hex triplet and a page without its text: each says so once.
TEST_F(PictureBook, AnEntryBeyondTheLayoutIsCutAndLogged) {
    // Eight pages: the first has a mark and a bad colour, the second lacks its text, and the rest
    // are plain.
    std::string content;
    for (int page = 1; page <= 8; ++page) {
        content += page == 2   ? R"({"format": []},)"
                   : page == 1 ? R"({"text": "a#b", "format": [{"color": "#zz0000", "index": 1}]},)"
                               : R"({"text": "x", "format": []},)";
    }
    // Drops the comma after the last page, which JSON doesn't allow before the closing bracket.
    content.pop_back();
    provideFile("guideInfo.json", R"([{"id": 2, "maxPage": 8, "title": "t", "content": [)" + content + "]}]");
    for (const char* line : {"has 8 pages", "past the seventh", "has no text", "\"#zz0000\""}) {
        expectLog(line);
    }
    NewGuideView& book = openTip(2);
    EXPECT_EQ(book.maxPage, NewGuideView::kMaxPages);
    EXPECT_EQ(book.pages.size(), 7u);
    EXPECT_THAT(pieces(book), ElementsAre("a", "b"));
    // Pages are keyed by their number from 1, so 2 is the page that came without a text. It is
    // kept, empty, and the pages behind it don't move up.
    EXPECT_EQ(book.pages.at(2).text, "");
    for (const char* line : {"has 8 pages", "past the seventh", "has no text", "\"#zz0000\""}) {
        EXPECT_EQ(logCount(line), 1) << line;
    }
}

TEST_F(PictureBook, TheTeleportPictureGoesAtTheFirstPress) {
    ASSERT_NE(views().showView(UINAME::TpGuide), nullptr);
    waitForTouches();
    snapshot("teleport");
    // Press and release are sent apart, with the check between them: the picture must be gone
    // before the finger lifts.
    touchDown(Vec2{20, 20});
    step();
    EXPECT_FALSE(isOpen(UINAME::TpGuide));
    touchUp(Vec2{20, 20});
}

class Milestones : public Hud {
protected:
    LiCheng_Main& open() {
        tap("townBtn");
        tap("Image_licheng");
        waitForTouches();
        return view<LiCheng_Main>(UINAME::LiChengMain);
    }
    // An entry's tag is its place in the left list from 0, the number that selectedTag() gives
    // back.
    static Node& entry(int tag) {
        return *view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("leftScroll").inner().childByTag(tag);
    }
    /// The node drawn at that place of the map.
    static Node& nodeAt(Vec2 at) {
        for (const Ref<Node>& child :
             view<LiCheng_Main>(UINAME::LiChengMain).widget<ui::ScrollView>("rightScroll").inner().children()) {
            // The position must match exactly, and the node must be a widget, as other nodes of
            // the map may lie at the same spot.
            if (child->position() == at && dynamic_cast<ui::Widget*>(child.get())) {
                return *child;
            }
        }
        throw std::runtime_error("no node there");
    }
};

TEST_F(Milestones, TheFirstGroupIsSelectedAndALockedGroupStillShowsItsNodes) {
    LiCheng_Main& map = open();
    EXPECT_EQ(map.selectedTag(), 0);
    // The first group's mark as new is gone once the map has opened on it. Groups count from 1
    // here and tags from 0, so tag 0 is group 1.
    EXPECT_FALSE(CollectionSystem::instance->checkNewLicheng(1, 1));
    EXPECT_EQ(entry(0).childByName("redPoint"), nullptr);
    snapshot("main-line");

    // The branch opens at level 2: it is drawn locked, and selecting it shows its nodes and keeps its mark.
    tap(entry(1));
    EXPECT_EQ(map.selectedTag(), 1);
    EXPECT_NO_THROW(nodeAt({420, 300}));
    EXPECT_TRUE(CollectionSystem::instance->checkNewLicheng(1, 2));
    snapshot("branch");
}

TEST_F(Milestones, AFinishedStageOpensItsPopUpAndAnUnfinishedOneOnlyItsReward) {
    LiCheng_Main& map = open();
    tap(nodeAt({520, 260}));
    step(2);
    EXPECT_TRUE(isShowing("rewardBg"));
    EXPECT_FALSE(isOpen(UINAME::CommonPopLicheng));
    tap(nodeAt({140, 240}));
    EXPECT_FALSE(isShowing("rewardBg"));

    MissionSystem::instance->getMissionById(1003)->finished = true;
    // The mission was finished behind the map's back, so the group is drawn again before its node
    // is looked up and tapped.
    map.showNodeData(LiCheng_Main::kMainKind, 1);
    tap(nodeAt({520, 260}));
    step(2);
    ASSERT_TRUE(isOpen(UINAME::CommonPopLicheng));
    EXPECT_TRUE(isShowing("enter"));
    EXPECT_TRUE(isShowing("cancel"));
    EXPECT_FALSE(isShowing("oneBtn"));
    snapshot("pop-up");
    tap("enter");
    EXPECT_FALSE(isOpen(UINAME::CommonPopLicheng));
    EXPECT_THAT(takeToasts(), testing::Contains("暂未开放。"));
}

TEST_F(Milestones, AStageWhoseMissionIsUnknownIsDrawnUnfinishedAndOpensNothing) {
    constexpr int kUnknown = 99999;
    LiChengDataMrg& data = *LiChengDataMrg::getInstance();
    LiChengDataMrg::NodeData stage;
    stage.taskId = kUnknown;
    stage.nodePosX = 700;
    stage.nodePosY = 500;
    stage.title = "无名";
    stage.noStage = false;
    // A stage needs both entries: the data under its task id, and the id in the list of its group.
    data.nodes[kUnknown] = stage;
    data.mainGroupTasks[1].push_back(kUnknown);
    LiCheng_Main& map = open();
    Node& node = nodeAt({700, 500});
    EXPECT_TRUE(std::ranges::any_of(node.children(), [](const Ref<Node>& child) {
        const auto* sprite = dynamic_cast<const Sprite*>(child.get());
        return sprite && sprite->frame() && sprite->frame()->name == "ui/licheng/suo.png";
    })) << "locked as unfinished";
    tap(node);
    step(2);
    EXPECT_FALSE(isOpen(UINAME::CommonPopLicheng));
    bool saysUnknown = false;
    for (const Ref<Node>& line : map.widget("desBg").children()) {
        if (const auto* text = dynamic_cast<const ui::Text*>(line.get())) {
            saysUnknown |= text->string() == "完成任务【任务json里没这个任务数据】";
        }
    }
    EXPECT_TRUE(saysUnknown);
}

}  // namespace
}  // namespace kyv
