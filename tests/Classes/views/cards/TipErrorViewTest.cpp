#include "engine/scene/Stage.h"
#include "foundation/ui/UIViewMgr.h"
#include "tests/Classes/systems/Holdings.h"
#include "views/cards/TipErrorView.h"

namespace kyv {
namespace {

/// The error pop-up, as the registered view and as a screen's own child, on the window of a phone of either width.
class ErrorTipInAWindow : public Holdings, public testing::WithParamInterface<Size> {};

TEST_P(ErrorTipInAWindow, StandsInTheMiddleAndATouchAnywhereTakesTheRegisteredOneFirst) {
    Stage::get().setFrameSize(GetParam());
    Stage::get().setDesignSize(GetParam());
    // A screen's own pop-up stands where the screen does, which the view manager centres.
    const Ref<TipErrorView> own = TipErrorView::create("卡牌正在当前队伍！");
    own->setPosition(windowSize().center() - kDesignSize.center());
    views().addChildUILayer(own);
    auto* tip = views().showView<TipErrorView>(UINAME::TipError);
    ASSERT_NE(tip, nullptr);
    tip->setText("text_tip", "正在使用中的角色不能退房！");
    waitForTouches();
    for (TipErrorView* each : {own.get(), tip}) {
        EXPECT_FLOAT_EQ(each->widget<Node>("text_tip").worldBox().center().x, windowSize().width / 2);
    }
    snapshot("tip");

    tap(Vec2{12, windowSize().height / 2});
    EXPECT_FALSE(views().isViewShow(UINAME::TipError));
    EXPECT_NE(own->parent(), nullptr) << "one touch takes one pop-up";
    tap(Vec2{windowSize().width - 12, windowSize().height / 2});
    EXPECT_EQ(own->parent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Aspects, ErrorTipInAWindow, testing::Values(Size{1920, 1080}, Size{2400, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace kyv
