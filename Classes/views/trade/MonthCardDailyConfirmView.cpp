/*
 * Asks a yes-or-no question in a borrowed dialog layout; yes sends a claim for each waiting reward
 * and closes, while no or a tap on the mask just closes.
 */
#include "views/trade/MonthCardDailyConfirmView.h"

#include "actors/player/Player.h"
#include "engine/ui/Controls.h"
#include "net/WSManager.h"

namespace kyv {

Ref<MonthCardDailyConfirmView> MonthCardDailyConfirmView::create() {
    return createView<MonthCardDailyConfirmView>("game/bag/BagdestoryItem.csb", {"plist/bag.plist"});
}

void MonthCardDailyConfirmView::initUI() {
    constexpr float kFontSize = 36;
    constexpr float kAboveMiddle = 20;
    adaptiveMaskLayer("hidebg");
    // The layout is the destroy dialog's: its words are this question's.
    setText("title", "月卡");
    // Blanks the layout's own question, which would otherwise show behind the text added to the
    // frame below.
    setText("question", "");
    widget<ui::Button>("sure").setTitle("领取");
    auto& frame = widget<Node>("frame");
    auto& question = frame.add<ui::Text>("是否领取月卡的每日奖励？", std::string(kGameFont), kFontSize);
    question.setColor(kBlack);
    question.setAnchor({0.5f, 0.5f});
    question.setPosition({frame.size().width / 2, frame.size().height / 2 + kAboveMiddle});
}

void MonthCardDailyConfirmView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
    onTap("sure", [this] { sure(); });
    onTap("cancel", [this] { close(); });
}

void MonthCardDailyConfirmView::sure() {
    // The list empties when the server answers.
    for (const int rewardId : Player::instance->getMonthCardRewardVtr()) {
        // One request per reward id. The replies are not awaited, so the dialog closes at once,
        // and with an empty list it closes without sending anything.
        WSManager::instance->request(WSCommand::RECEIVE_PENDING_REWARD, rewardId);
    }
    close();
}

}  // namespace kyv
