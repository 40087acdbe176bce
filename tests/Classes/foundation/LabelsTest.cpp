/*
 * Tests text from line breaking up to finished labels on the screen. Line breaking and rectangle
 * packing are plain calculations and need no window. The label tests draw through the game's
 * scene, and several of them read PLabel::getFreeSpace() before and after a step: it falls when
 * new glyphs are drawn into the shared atlas and stays the same when known ones are used again.
 * The rest check glyphs kept between starts, rich text with its pictures, and a scroll view that
 * holds only the rows near its view.
 */
#include "core/GameScene.h"
#include "engine/core/Utf8.h"
#include "engine/host/Host.h"
#include "engine/host/Window.h"
#include "engine/io/Files.h"
#include "engine/render/GlyphStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/labels/GlyphAtlas.h"
#include "foundation/labels/LineBreaking.h"
#include "foundation/labels/MaxRectsBinPack.h"
#include "foundation/labels/PLabel.h"
#include "foundation/labels/RichLabel.h"
#include "foundation/nodes/CustomScrollView.h"
#include "foundation/ui/Placing.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using Method = rbp::FreeRectChoiceHeuristic;

class Labels : public test::ModelTest {
protected:
    // Runs before the body of each test, so the tests can rely on the sample data being there.
    Labels() { loadSampleData(); }
};

TEST(LineBreaking, FollowsTheRulesOfPunctuationAndWords) {
    // Four Chinese characters or eight letters fit on a line.
    const auto measure = [](char32_t code) { return LetterMetrics{code < 128 ? 5.f : 10.f, 12}; };
    // The limit is 40. One closing mark may hang over the end, but a second one goes to the next
    // line. An opening bracket moves down with what it opens, although "春夏秋《" would fit. The two
    // halves of "……" stay together and take the character before them along. A word moves down
    // whole if it fits on a line of its own and is cut at eight letters if it does not.
    for (const auto& [text, expected] :
         std::vector<std::pair<std::u32string, std::string>>{{U"春夏秋冬雨", "春夏秋冬|雨|"},
                                                             {U"春夏秋冬，雨", "春夏秋冬，|雨|"},
                                                             {U"春夏秋冬。”雨", "春夏秋冬。|”雨|"},
                                                             {U"春夏秋《雨》", "春夏秋|《雨》|"},
                                                             {U"春夏秋……", "春夏|秋……|"},
                                                             {U"green tea", "green |tea|"},
                                                             {U"watermelons", "watermel|ons|"},
                                                             {U"春夏秋rain", "春夏秋|rain|"},
                                                             {U"春\r\n\n夏\n", "春||夏|"}}) {
        std::string broken;
        for (const LabelLines::Line& line : breakLines(text, 40, 0, measure).lines) {
            // The bar closes each line, so an empty line shows as two bars in a row. A line break
            // at the very end adds no further line.
            broken += utf8::encode(line.text) + '|';
        }
        EXPECT_EQ(broken, expected);
    }
    // Two lines of 12 with a spacing of 3 between them make 27. Nothing is added below the last
    // line.
    EXPECT_EQ(breakLines(U"春\n夏\n", 0, 3, measure).height, 27);
}

TEST(RectanglePacking, ChoosesByItsRuleAndTurnsOnlyWhenAllowed) {
    rbp::MaxRectsBinPack bin(100, 100, true);
    EXPECT_EQ(bin.Insert(60, 20, Method::BestShortSideFit), (rbp::Rect{0, 0, 60, 20}));
    // After the first piece, a strip of 40 × 100 is free on the right and one of 100 × 80 below.
    // Upright on the right leaves 20 and 10 over, turned below leaves 10 and 60. The shorter
    // leftovers are equal, so the longer one decides for upright.
    EXPECT_EQ(bin.Insert(20, 90, Method::BestShortSideFit), (rbp::Rect{60, 0, 20, 90}));
    // A piece that does not fit gives an empty rectangle and leaves the bin as it was.
    EXPECT_EQ(bin.Insert(101, 101, Method::BestShortSideFit), rbp::Rect{});
    // 60 × 20 and 20 × 90 cover 3000 of the 10000 cells.
    EXPECT_FLOAT_EQ(bin.Occupancy(), 0.3f);
    EXPECT_EQ(rbp::MaxRectsBinPack(30, 10, false).Insert(10, 30, Method::BestShortSideFit).height, 0);
    EXPECT_EQ(rbp::MaxRectsBinPack(30, 10, true).Insert(10, 30, Method::BestShortSideFit).width, 30);
}

TEST(RectanglePacking, NeverOverlaps) {
    for (const Method method : {Method::BestShortSideFit, Method::BestLongSideFit, Method::BestAreaFit,
                                Method::BottomLeft, Method::ContactPoint}) {
        std::vector<rbp::RectSize> sizes;
        for (int i = 0; i < 80; ++i) {
            // Widths run from 3 to 15 and heights from 2 to 12. Their cycles of 13 and 11 steps do
            // not line up within 80 steps, so no two sizes are the same.
            sizes.push_back({3 + i * 7 % 13, 2 + i * 5 % 11});
        }
        std::vector<rbp::Rect> placed;
        rbp::MaxRectsBinPack bin(64, 64, true);
        // Takes the sizes it places out of the list and leaves those that find no room, which is
        // why the two counts below must add up to 80.
        bin.Insert(sizes, placed, method);
        std::set<std::pair<int, int>> taken;
        for (const rbp::Rect& rect : placed) {
            for (int i = 0; i < rect.width * rect.height; ++i) {
                // Walks the rectangle cell by cell, row after row. Inserting a cell that another
                // rectangle already holds fails, and that is the overlap being looked for.
                const std::pair cell{rect.x + i % rect.width, rect.y + i / rect.width};
                ASSERT_TRUE(cell.first < 64 && cell.second < 64 && taken.insert(cell).second);
            }
        }
        EXPECT_EQ(placed.size() + sizes.size(), 80);
        EXPECT_GT(bin.Occupancy(), 0.8f);
    }
}

// Each run of the engine draws in a GL context of its own, where the glyphs drawn in an earlier one are not.
class LabelRuns : public test::Harness {};

TEST_F(LabelRuns, ALabelOfARunAfterAnotherShowsItsGlyphs) {
    // Goes through one whole run: it opens a window, prepares the resources, draws a red label,
    // copies the picture and shuts the host down. The picture has to be captured before the
    // shutdown.
    const auto redInkOfALabel = [this] {
        std::string problem;
        const std::unique_ptr<Window> window = Window::open(Window::Kind::Offscreen, Size{16, 16}, problem);
        if (!window) {
            // The lambda returns a count, and the ASSERT macros can only be used in functions that
            // return nothing.
            throw std::runtime_error(problem);
        }
        GameScene::prepareResources();
        const Ref<PLabel> label = PLabel::create("春种秋收", 40);
        label->setTextColor({255, 0, 0});
        label->setPosition({200, 100});
        scene().addChild(label);
        const Bitmap seen = Stage::get().capture();
        host::shutDown(nullptr);
        return std::ranges::count_if(seen.pixels(), [](Color pixel) { return pixel.r > 128 && pixel.g < 100; });
    };
    EXPECT_GT(redInkOfALabel(), 100);
    // The second run is the one that matters. Glyphs remembered from the first would point into a
    // texture that went with its context, and the label would come out blank.
    EXPECT_GT(redInkOfALabel(), 100) << "the second run";
}

TEST_F(Labels, DrawEachGlyphOnceAndTurnIntoColumns) {
    scene().add<ColorLayer>(Color{200, 220, 170});
    PLabel& row = addLabel(scene(), "春种秋收", 60, {400, 900});
    const Size size = row.size();
    EXPECT_EQ(size.width, 240);
    const float freeSpace = PLabel::getFreeSpace();

    PLabel& column = addLabel(scene(), "春种秋收", 60, {900, 700});
    column.enableVertical(true);
    EXPECT_EQ(column.size(), Size(size.height, size.width));
    // The column uses the same four glyphs at the same size, so turning it draws nothing new; it
    // only swaps width and height.
    EXPECT_EQ(PLabel::getFreeSpace(), freeSpace);

    row.enableOutline(kWhite, 3);
    EXPECT_EQ(row.size(), size);
    // The outline is a glyph of its own in the atlas and takes up room there, while the label
    // keeps its size.
    EXPECT_LT(PLabel::getFreeSpace(), freeSpace);
    addLabel(scene(), "一二三《Spring》四五六，七八九。", 48, {400, 500}).setMaxLineWidth(300);
    PLabel& mixed = addLabel(scene(), "一二《Tea》\n三四", 48, {1300, 600});
    mixed.enableVertical(true);
    snapshot("kinds");

    // Comes after the snapshot, which still needs the row's text.
    row.setString("");
    EXPECT_EQ(row.size(), Size());
}

TEST_F(Labels, GlyphsLaidOutAheadAreDrawnOnceAndCountOnlyWhenShown) {
    // No other label in this test is 47 pixels high. The ideograph reaches higher than the letter.
    constexpr int kSize = 47;
    // The height of a line depends on the glyphs shown so far at that size, so this has to be
    // measured before the ideograph appears.
    const float letterHeight = addLabel(scene(), "a", kSize, {400, 900}).size().height;

    PLabel::layOutAhead("卜", kSize, 2);
    // Read after the request and before the drawing, so the drop below belongs to
    // layOutSomeAhead() alone.
    const float freeSpace = PLabel::getFreeSpace();
    PLabel::layOutSomeAhead();
    EXPECT_LT(PLabel::getFreeSpace(), freeSpace) << "two glyphs at a time: the ideograph and its ring";
    const float drawnAhead = PLabel::getFreeSpace();
    EXPECT_EQ(addLabel(scene(), "a", kSize, {400, 800}).size().height, letterHeight)
        << "a glyph that no label has shown yet does not make the line taller";

    PLabel& shown = addLabel(scene(), "卜", kSize, {400, 700});
    // The same outline width as was laid out ahead. Another one would need a new ring, and the
    // free space would change.
    shown.enableOutline(kWhite, 2);
    EXPECT_GT(shown.size().height, letterHeight);
    EXPECT_EQ(PLabel::getFreeSpace(), drawnAhead) << "what was drawn ahead is not drawn again";
    // Once a label has shown the ideograph, even a new label with only the letter is as tall as
    // that one.
    EXPECT_EQ(addLabel(scene(), "a", kSize, {400, 600}).size().height, shown.size().height);
}

// A glyph that an earlier start drew comes from the kept glyphs, as FreeType drew it.
TEST_F(Labels, KeptGlyphsAreTheOnesThatFreeTypeDraws) {
    GlyphAtlas drawn("fonts/font.otf");
    GlyphAtlas kept("fonts/font.otf");
    engine::GlyphStore& store = engine::GlyphStore::of("labels", files::find("fonts/font.otf").value());
    for (const auto& [code, size, outline] :
         std::vector<std::tuple<char32_t, int, int>>{{U'田', 24, 0}, {U'田', 24, 2}, {U'g', 40, 0}, {U' ', 24, 0}}) {
        // The order matters: the first atlas leaves the glyph in the store, where the second,
        // which has not drawn it, can find it.
        const GlyphData first = drawn.glyph(code, size, outline);
        const GlyphData second = kept.glyph(code, size, outline);
        // The places in the texture agree too, because both atlases receive the same glyphs in the
        // same order.
        EXPECT_EQ(std::tie(first.uv, first.advanceX, first.advanceY, first.bearingX, first.bearingY, first.lineHeight,
                           first.width, first.rows),
                  std::tie(second.uv, second.advanceX, second.advanceY, second.bearingX, second.bearingY,
                           second.lineHeight, second.width, second.rows))
            << static_cast<int>(code) << " at " << size << ", " << outline;
        EXPECT_TRUE(store.find(code, size, outline));
    }
    const std::vector<std::uint8_t> dot{255};
    // A made-up glyph with an advance that does not come from the font. Getting 123 back shows
    // that the atlas took it from the store and did not draw it.
    store.add(U'Z', 30, 0, {.width = 1, .rows = 1, .advanceX = 123, .coverage = dot});
    EXPECT_EQ(kept.glyph(U'Z', 30).advanceX, 123);
}

TEST_F(Labels, MarkUpColoursAndEnablesOnlyThePiecesItNames) {
    // The text before "@" is split at "#" into pieces 0 to 3, and the list after it styles them by
    // index, in no particular order. Index 9 names no piece and is passed over.
    const Ref<RichLabel> label = RichLabel::create(
        R"(去#溪边#打#水@[{"index":3,"color":"#ff8000","action":"x","image":-1},{"index":1,"color":"#00ff00"},{"index":9}])",
        20);
    std::string pieces;
    for (Node* child : label->children()) {
        const auto* text = dynamic_cast<ui::Text*>(child);
        // The mark needs both the orange colour and touch, so a piece that had only one of the two
        // would go unmarked.
        pieces += text ? fmt::format("{}@{}{} ", text->string(), text->x(),
                                     text->style().color == Color(255, 128, 0) && text->isTouchEnabled() ? "!" : "")
                       : "picture ";
    }
    // At 20 a character, "打" ends at 80. The picture takes the next 34, which puts "水" at 114 and
    // the end of the line at 134.
    EXPECT_EQ(pieces, "去@0 溪边@20 打@60 picture 水@114! ");
    EXPECT_EQ(label->lineWidth, 134);
    // Without a list of styles, "#" is an ordinary character and the text stays in one piece.
    EXPECT_EQ(dynamic_cast<ui::Text&>(*RichLabel::create("a#b")->children().front()).string(), "a#b");
}

/// An icon of 128 × 128 whose picture lies from `left` to 128 − `right`, the rest clear.
Ref<SpriteFrame> iconWithMargins(float left, float right) {
    // Only its texture is borrowed, since what the picture shows makes no difference here.
    const Ref<SpriteFrame> any = frames::get("task/biaoshi_fix.png");
    Ref<SpriteFrame> icon = make<SpriteFrame>(any->texture.get(), Rect{0, 0, 128 - left - right, 128});
    icon->size = {128, 128};
    // How far the middle of the trimmed picture lies from the middle of the full icon. Margins of
    // 24 and 48 give -12, a shift to the left.
    icon->offset = {(left - right) / 2, 0};
    return icon;
}

TEST_F(Labels, AnItemsIconReachesOverTheTextBesideItOnlyByItsClearMargins) {
    // At a quarter of their size the margins are 6 and 12 pixels, more than the 5 and 10 that the icon may reach
    // over; the second icon has none. Each character is 20 wide.
    frames::add("item_990001", iconWithMargins(24, 48).get());
    frames::add("item_990002", iconWithMargins(0, 0).get());
    // The icon is drawn 32 wide. With margins it starts at 20 - 5 = 15, and the text after it at
    // 15 + 32 - 10 = 37. Without margins nothing overlaps, which gives 20 and 52.
    for (const auto& [item, expected] : std::vector<std::pair<int, std::string>>{
             {990001, "敲@0 picture@15 石头@37 "}, {990002, "敲@0 picture@20 石头@52 "}}) {
        // The doubled braces come out of fmt::format as single ones, and the number selects the
        // frame registered above as "item_" and that number.
        const Ref<RichLabel> label = RichLabel::create(fmt::format(R"(敲#石头@[{{"index":1,"image":{}}}])", item), 20);
        std::string pieces;
        for (Node* child : label->children()) {
            ASSERT_NE(child, nullptr);
            const auto* text = dynamic_cast<ui::Text*>(child);
            pieces += text ? fmt::format("{}@{} ", text->string(), text->x()) : fmt::format("picture@{} ", child->x());
        }
        EXPECT_EQ(pieces, expected) << item;
        EXPECT_EQ(label->lineWidth, 20 + 128 + 40) << "the icon counts whole, as before";
    }
}

TEST_F(Labels, AStripKeepsOnlyTheRowsInView) {
    const Ref<CustomScrollView> strip = CustomScrollView::create();
    const auto rows = [&] {
        std::set<int> tags;
        for (const Node* item : strip->children()) {
            tags.insert(item->tag());
        }
        return tags;
    };
    strip->setData(1, 100, {300, 400}, 20, 5);
    // 20 rows of 100 make the 2000. The view shows 400 of them, which is four rows, and one more
    // is kept below.
    EXPECT_EQ(strip->innerSize(), Size(300, 2000));
    EXPECT_THAT(rows(), testing::ElementsAre(0, 1, 2, 3, 4));
    strip->setInnerPosition({0, -1250});
    // The inner position counts from the bottom: at -1250 the view covers 1250 to 1650, or 350 to
    // 750 from the top. That touches rows 3 to 7, and row 8 is the spare one. Rows 0 to 2 must be
    // gone.
    EXPECT_THAT(rows(), testing::ElementsAre(3, 4, 5, 6, 7, 8));
}

}  // namespace
}  // namespace kyv
