/*
 * Checks an image, a loading bar and a scroll view by what their getters report right after each
 * setter, with the widget added to the harness's scene.
 */
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using EngineWidget = test::Harness;

Ref<SpriteFrame> pictureOf(int width, int height) {
    return make<SpriteFrame>(Texture::fromBitmap(Bitmap(width, height, kWhite)));
}

TEST_F(EngineWidget, AnImageTakesEachPicturesSizeUntilOneIsForced) {
    ui::Image& image = scene().add<ui::Image>();
    image.setFrame(pictureOf(30, 20));
    EXPECT_EQ(image.size(), Size(30, 20));
    image.setFrame(pictureOf(8, 4));
    EXPECT_EQ(image.size(), Size(8, 4));

    // A size set by hand outlasts the next setFrame, until useOwnSize hands the size back to the
    // 30 by 20 picture.
    image.setSize({100, 50});
    image.setFrame(pictureOf(30, 20));
    EXPECT_EQ(image.size(), Size(100, 50));
    image.useOwnSize();
    EXPECT_EQ(image.size(), Size(30, 20));
}

TEST_F(EngineWidget, ALoadingBarKeepsAFloatPercentWithinItsEnds) {
    ui::LoadingBar& bar = scene().add<ui::LoadingBar>();
    for (const auto& [given, kept] : {std::pair{33.3f, 33.3f}, {-5.f, 0.f}, {250.f, 100.f}, {NAN, 0.f}}) {
        bar.setPercent(given);
        EXPECT_EQ(bar.percent(), kept) << given;
    }
}

TEST_F(EngineWidget, AScrollViewsContentIsNeverSmallerThanItAndMovesAtOnceInNoTime) {
    ui::ScrollView& view = scene().add<ui::ScrollView>(Size{200, 200});
    view.setInnerSize({50, 120});
    EXPECT_EQ(view.innerSize(), Size(200, 200));
    // Content exactly as tall as the view leaves 0 to scroll, so no finite percent is expected.
    EXPECT_FALSE(std::isfinite(view.percentVertical()));

    view.setInnerSize({0, 1000});
    EXPECT_EQ(view.innerSize(), Size(200, 1000));
    EXPECT_EQ(view.percentVertical(), 0) << "a new inner size keeps the top in view";
    for (const float percent : {37.5f, 100.f, 0.f}) {
        // No frame is run before the percent is read, so the scroll must land within the call.
        view.scrollToPercentVertical(percent);
        EXPECT_FLOAT_EQ(view.percentVertical(), percent);
    }
    view.scrollToBottom();
    EXPECT_EQ(view.percentVertical(), 100);
    // Position (0, 0) belongs to the bottom, not the top.
    EXPECT_EQ(view.innerPosition(), Vec2(0, 0));
}

}  // namespace
