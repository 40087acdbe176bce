/*
 * Drives the progress bar with its rider, picks the tips and builds the illustration with its
 * animated skeleton. Subclasses choose when addTip and showIllustration run, and the track name
 * given to the constructor decides how far the rider goes. Tips pass through tipText with the same
 * font size and outline both when laid out ahead and when shown, so the work done ahead fits what
 * the screen asks for.
 */
#include "core/screens/loading/LoadingScreen.h"

#include "core/screens/login/AntiAddictionView.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Random.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Controls.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/Placing.h"

namespace kyv {
namespace {

constexpr const char* kTips[] = {
    "善用“寻找”会找到“viz”的居民，可以和她们聊天、送礼，会获得她们的回礼。",
    "升级会提升角色的营造、生产、气力、商业的属性；升阶会提升角色的技能等级。",
    "铲子可以将地上的建筑、树木、花朵、装饰道具铲起来重新放置，但前提是那是你自己的。",
    "下线前可以使用室自宅室内的床，它可以在下线期间增加你所有卡牌的体力。",
    "营造一些室内用具都需要先学习对应的图纸，制作食物也是一样的。",
    "在投放饲料的时候，请对准饲料槽/饲料仓。",
    "美观度更高，可以解锁的区域就越多。",
    "到了15级的“zev”就可以开启社交功能，和亲友们一起玩耍了。",
    "尽量把物品存放到箱子里，这样包袱才能空出更多空间。",
    "在钓鱼和丢蟹笼前，需要先给他们上饵料，而不同的天气、水域可以获得不一样的渔获。",
    "除了制作装饰建筑和摆件可以增加美观度，也可以直接种植花朵来增加美观度。",
    "zev可以宴请小伙伴们，亲密度越高可以做的事情就越多。也就可以一起玩乐了。",
    "想和小伙伴们一起挖矿割草砍树钓鱼抓蟹么，用zev就可以啦。",
    "矿洞每5层可以解锁一次直梯，这样下次就不用从头开始探索了。",
};

constexpr int kTipFontSize = 28;
constexpr int kTipOutline = 2;

std::string tipText(const char* tip) { return fmt::format("提示：{}", tip); }

}  // namespace

// Never below 1: a window 2600 wide gives about 1.11, while one 1920 wide leaves the pictures at
// their own size.
float LoadingScreen::backdropScale() { return std::max(windowSize().width / kBackdropWidth, 1.f); }

void LoadingScreen::initUI() { widget<ui::Text>("Text_bar").setOutline(kWhite, 2); }

void LoadingScreen::bindEvents() { onTap("Image_tips", AntiAddictionView::showRules); }

void LoadingScreen::setPercentValue(float percent, const std::string& text) {
    ui::LoadingBar& bar = widget<ui::LoadingBar>("LoadingBar_res");
    bar.setPercent(percent);
    setText("Text_bar", text);
    // Reads the percentage back from the bar instead of using the argument, so the rider follows
    // what the bar holds. On a track 800 wide, 25 % puts it at x 200.
    widget("Image_icon").setX(widget(track_).size().width * bar.percent() / 100);
}

// 3 of 12 gives 25 %. A total of 0 counts as 1 in the division only, so 0 of 0 gives 0 % and the
// text still shows 0/0.
void LoadingScreen::setPercentValue(int done, int total) {
    setPercentValue(static_cast<float>(done) * 100 / static_cast<float>(std::max(total, 1)),
                    fmt::format("加载中......{}/{}", done, total));
}

std::string LoadingScreen::randomTip() { return tipText(kTips[Random::shared().below(std::size(kTips))]); }

void LoadingScreen::layOutTipsAhead() {
    static bool done = false;
    // The exchange returns the old flag, so the first call walks the tips and later ones get an
    // empty span.
    for (const char* tip : std::exchange(done, true) ? std::span<const char* const>() : std::span(kTips)) {
        PLabel::layOutAhead(tipText(tip), kTipFontSize, kTipOutline);
    }
}

PLabel& LoadingScreen::addTip() {
    PLabel& tip = addLabel(*this, randomTip(), kTipFontSize, {975, 34});
    tip.enableOutline(kWhite, kTipOutline);
    return tip;
}

void LoadingScreen::showIllustration(int number) {
    ui::Widget& panel = widget("panel_bg");
    // Clears what an earlier call put here, so a new illustration replaces the old one.
    panel.removeAllChildren();
    panel.setSize(windowSize());
    panel.setAnchor(kCenter);
    panel.setPosition(kDesignSize.center());

    Sprite& picture = panel.add<Sprite>(fmt::format("res/bg/spineBg_{}.png", number));
    picture.setNormalizedPosition(kCenter);
    picture.setScale(backdropScale());

    const Ref<Skeleton> skeleton = Skeleton::load(fmt::format("spine/loading/loading{}", number));
    skeleton->setCameraMask(cameraMask());
    skeleton->setName("loadingBg");
    skeleton->setNormalizedPosition(kCenter);
    skeleton->play("idle", true);
    picture.addChild(skeleton);
}

}  // namespace kyv
