#include "engine/io/Files.h"
#include "engine/render/GlyphStore.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class EngineGlyphStore : public test::Harness {
protected:
    EngineGlyphStore() { writeFont("the first font"); }

    void writeFont(std::string_view bytes) const {
        // Written anew, as an update writes a file, so that it is another file to the disk.
        fs::remove(font_);
        files::writeAtomically(font_, bytes);
    }
    GlyphStore open() const { return {store_, font_}; }
    std::string storeBytes() const { return files::read(store_.string()).value_or(""); }

    const fs::path font_ = dataFolder() / "font.otf";
    const fs::path store_ = dataFolder() / "glyphs.bin";
};

struct Drawn {
    char32_t code;
    int size;
    int outline;
    GlyphStore::Shape shape;
};

const std::vector<std::uint8_t> kRing{0, 90, 0, 90, 255, 90, 0, 90, 0, 40, 40, 40};
const std::vector<std::uint8_t> kDot{200};

const std::vector<Drawn> kDrawn{
    {U'田', 24, 2, {.left = -1, .top = 3, .width = 3, .rows = 4, .advanceX = 24, .lineHeight = 30, .coverage = kRing}},
    {U'田', 24, 0, {.left = 1, .top = 1, .width = 1, .rows = 1, .advanceX = 24, .advanceY = 2, .coverage = kDot}},
    // A blank has an advance and nothing to cover.
    {U' ', 24, 0, {.advanceX = 7.5f}},
};

void expectKept(const GlyphStore& store, const Drawn& drawn) {
    const std::optional<GlyphStore::Shape> kept = store.find(drawn.code, drawn.size, drawn.outline);
    ASSERT_TRUE(kept) << static_cast<int>(drawn.code) << " at " << drawn.size << ", " << drawn.outline;
    const GlyphStore::Shape& shape = drawn.shape;
    EXPECT_EQ(
        std::tie(kept->left, kept->top, kept->width, kept->rows, kept->advanceX, kept->advanceY, kept->lineHeight),
        std::tie(shape.left, shape.top, shape.width, shape.rows, shape.advanceX, shape.advanceY, shape.lineHeight));
    EXPECT_TRUE(std::ranges::equal(kept->coverage, shape.coverage));
}

TEST_F(EngineGlyphStore, KeepsGlyphsForTheSameFontOnly) {
    {
        GlyphStore store = open();
        for (const Drawn& drawn : std::span(kDrawn).first(2)) {
            store.add(drawn.code, drawn.size, drawn.outline, drawn.shape);
        }
        EXPECT_TRUE(store.save());
    }
    {
        // What is added later is appended.
        GlyphStore store = open();
        EXPECT_EQ(store.size(), 2U);
        store.add(kDrawn[2].code, kDrawn[2].size, kDrawn[2].outline, kDrawn[2].shape);
        const std::size_t before = storeBytes().size();
        EXPECT_TRUE(store.save());
        EXPECT_GT(storeBytes().size(), before);
        EXPECT_FALSE(store.find(U'田', 25, 0));
        EXPECT_FALSE(store.find(U'田', 24, 1));
    }
    // The same bytes in a file written again are the same font.
    writeFont("the first font");
    for (const Drawn& drawn : kDrawn) {
        expectKept(open(), drawn);
    }
    writeFont("the second font");
    GlyphStore store = open();
    EXPECT_EQ(store.size(), 0U);
    EXPECT_EQ(logCount("of another font file"), 1);
    // A font that changes while its glyphs are drawn keeps none of them.
    store.add(kDrawn[0].code, kDrawn[0].size, kDrawn[0].outline, kDrawn[0].shape);
    writeFont("the third font");
    EXPECT_FALSE(store.save());
    EXPECT_EQ(open().size(), 0U);
}

TEST_F(EngineGlyphStore, ADamagedStoreKeepsOnlyItsWholeGlyphs) {
    GlyphStore first = open();
    for (const Drawn& drawn : kDrawn) {
        first.add(drawn.code, drawn.size, drawn.outline, drawn.shape);
    }
    ASSERT_TRUE(first.save());
    const std::string whole = storeBytes();
    // The last glyph is a blank: its record has no coverage, and cutting into the ring's cuts the one before it.
    const std::size_t ringEnd = whole.size() - 32 - 32 - 1;
    struct Case {
        std::string bytes;
        std::size_t kept = 0;
        std::string says;
    };
    for (const Case& each : {Case{whole.substr(0, whole.size() - 1), 2, "end in a damaged record"},
                             Case{whole.substr(0, ringEnd - 5), 0, "end in a damaged record"},
                             Case{"kyv glyphs 2\n" + whole.substr(13), 0, "are damaged"},
                             Case{whole.substr(0, 40), 0, "are damaged"}, Case{"", 0, "are damaged"}}) {
        files::writeAtomically(store_, each.bytes);
        const int said = logCount(each.says);
        GlyphStore store = open();
        EXPECT_EQ(store.size(), each.kept) << each.says;
        EXPECT_EQ(logCount(each.says), said + 1) << each.says;
        // Written again whole, with what is added.
        store.add(kDrawn[2].code, kDrawn[2].size, kDrawn[2].outline, kDrawn[2].shape);
        ASSERT_TRUE(store.save());
        expectKept(open(), kDrawn[2]);
        EXPECT_EQ(open().size(), each.kept == 2 ? 3U : 1U) << each.says;
    }
}

}  // namespace
