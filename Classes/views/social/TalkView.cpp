/*
 * Runs a chat window with a column of partners and the lines exchanged with the current one.
 * Opening it for a user, or picking another partner, sends requests through TalkModel; the lists
 * are rebuilt from the model's data when its events arrive. curTalkUid_ links the parts, deciding
 * the highlighted partner, the gift button's state and where a message goes. Lines are first
 * placed provisionally by addLine, and update then sets their final positions.
 */
#include "views/social/TalkView.h"

#include "core/MainGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "systems/social/TalkModel.h"

namespace kyv {
namespace {

constexpr float kPartnerHeight = 60;
constexpr float kPartnerCentre = 109.5f;
constexpr Size kTalkLineArea{861, 100};
/// The room around a line's text inside its bubble, across and down.
constexpr float kBubbleRoomX = 60;
constexpr float kBubbleRoomY = 40;
/// Beyond this a line wraps.
constexpr float kWidestLine = 500;
/// Below a line's portrait.
constexpr float kLineGap = 60;
constexpr float kLineEdge = 20;
constexpr std::size_t kLongestInput = 20;

// Both lists use these names, so a lookup has to start from the right list's inner node.
std::string talkCellName(int index) { return fmt::format("layout_cellBg{}", index); }

}  // namespace

Ref<TalkView> TalkView::create() { return createView<TalkView>("game/talk/talkView.csb", {"plist/friend.plist"}); }

void TalkView::initUI() {
    ui::Layout& background = widget<ui::Layout>("layout_bg");
    adaptiveMaskLayer(&background);
    background.setTouchEnabled(true);
    // The inner sizes from the layout are saved before anything changes them. They serve as the
    // smallest sizes when the lists are rebuilt, so a short list still fills its view.
    talkInner_ = widget<ui::ScrollView>("ScrollView_talk").innerSize();
    partnerInner_ = widget<ui::ScrollView>("ScrollView_duihua").innerSize();
    TalkModel::getInstance()->clearData();
    TalkModel::getInstance()->chatOpenedWith.reset();
    // Without this update would not run, and the lines would stay where addLine first put them.
    scheduleUpdate();
}

void TalkView::bindEvents() {
    onRelease("layout_bg", [this] { close(); });
    onTap("Image_send", [this] { send(); });
    onTap("Image_zngsong", [this] { giveCoin(); });
    ui::TextField& field = widget<ui::TextField>("TextField_word");
    field.setMaxLength(kLongestInput);
    // inputText_ mirrors the field, and send reads the mirror rather than the field.
    field.onChange = [this, &field](ui::TextField::Change) { inputText_ = field.string(); };
    addEvent(TalkEvent::UPDATE_TALK_PLAYER_LIST_VIEW, [this] { updateTalkPlayerScorllData(); });
    addEvent(TalkEvent::UPDATE_TALK_MSG_LIST_VIEW, [this] { updateScorllData(); });
}

// Opens the chat with one user. openTalkUser_ keeps this user even after another partner is
// picked, so the partner list can add the entry if the fetched one lacks it.
void TalkView::setTalkId(const PublicUserInfo& user) {
    openTalkUser_ = {user.uid, user.username, user.playerLevel};
    TalkModel& talk = *TalkModel::getInstance();
    talk.chatOpenedWith = user.uid;
    talk.reqTalkPlayerList();
    talk.reqTalkMsgList(user.uid);
    curTalkUid_ = user.uid;
    setText("Text_curName", user.username);
    setText("Text_curLevel", fmt::format("{}级", user.playerLevel));
}

void TalkView::checkCurfriendCoin(bool sent) {
    ui::Image& button = widget<ui::Image>("Image_zngsong");
    button.setPicture(sent ? "friend/btn_talk_alreadysend.png" : "friend/btn_talk_zengsong.png");
    button.setTouchEnabled(!sent);
}

// The button is locked at once, without waiting for an answer. The friend data is told as well,
// because updateScorllData takes the button's state from there at the next rebuild.
void TalkView::giveCoin() {
    TalkModel::getInstance()->reqzengsongFriend(curTalkUid_);
    FriendModel::getInstance()->setFriendCoin(true, curTalkUid_);
    checkCurfriendCoin(true);
}

// A text of one blank is taken for a slip and stays in the field.
void TalkView::send() {
    if (inputText_.empty()) {
        return showToast("发送内容不能为空。");
    }
    // An id of -1 means that no partner is chosen; the text then stays in the field.
    if (curTalkUid_ != -1 && inputText_ != " ") {
        TalkModel::getInstance()->reqSendMsg(curTalkUid_, inputText_);
        widget<ui::TextField>("TextField_word").setString("");
        // Cleared here as well as in the field, so a second tap finds an empty text whether or not
        // setString calls onChange.
        inputText_.clear();
    }
}

void TalkView::updateTalkPlayerScorllData() {
    ui::ScrollView& column = widget<ui::ScrollView>("ScrollView_duihua");
    column.removeAllChildren();
    TalkModel& talk = *TalkModel::getInstance();
    std::vector<Talk> partners = talk.getTalkPlayerListData();
    // The user the chat was opened for may be absent from the list, for instance before a first
    // message. The entry is added only while that user is still the current partner, and the list
    // is read again because partners is a copy.
    if (std::ranges::none_of(partners, [this](const Talk& each) { return each.id == curTalkUid_; }) &&
        curTalkUid_ == openTalkUser_.uid) {
        talk.addTalkPlayerUid(openTalkUser_.uid, openTalkUser_.name, openTalkUser_.level);
        partners = talk.getTalkPlayerListData();
    }
    const float height = std::max(partnerInner_.height, static_cast<float>(partners.size()) * kPartnerHeight);
    column.setInnerSize({partnerInner_.width, height});
    // Stays -1 when no row matches the current partner, which tells pick that there is no
    // highlight to remove.
    curTalkIndex_ = -1;
    for (std::size_t i = 0; i < partners.size(); ++i) {
        const int index = static_cast<int>(i);
        const Talk partner = partners[i];
        auto& cell = column.add<ui::Layout>(Size{partnerInner_.width, kPartnerHeight});
        cell.setName(talkCellName(index));
        cell.setAnchor({0, 1});
        // Cells hang from their top left corner, so row 2 starts 120 below the top.
        cell.setPosition({0, height - kPartnerHeight * static_cast<float>(index)});
        auto& highlight = cell.add<ui::Image>("friend/frame_friend_talk.png");
        highlight.setName("img_bg");
        highlight.setPosition({kPartnerCentre, kPartnerHeight / 2});
        highlight.setVisible(partner.id == curTalkUid_);
        if (partner.id == curTalkUid_) {
            curTalkIndex_ = index;
        }
        auto& name = cell.add<ui::Text>(partner.username);
        name.setFontSize(30);
        name.setTextColor(kBlack);
        name.setPosition({kPartnerCentre, kPartnerHeight / 2});
        // The partner is captured by value, since the vector it came from ends with this function.
        onRelease(cell, [this, index, partner] { pick(index, partner); });
    }
}

// Moves the highlight between the existing rows instead of rebuilding the column. Picking the
// current partner again does nothing, which also saves a request; the lines change when the
// message event arrives.
void TalkView::pick(int index, const Talk& partner) {
    if (partner.id == curTalkUid_) {
        return;
    }
    ui::ScrollView& column = widget<ui::ScrollView>("ScrollView_duihua");
    if (Node* previous = curTalkIndex_ >= 0 ? column.inner().childByName(talkCellName(curTalkIndex_)) : nullptr) {
        if (Node* highlight = previous->childByName("img_bg")) {
            highlight->setVisible(false);
        }
    }
    if (Node* chosen = column.inner().childByName(talkCellName(index))) {
        if (Node* highlight = chosen->childByName("img_bg")) {
            highlight->setVisible(true);
        }
    }
    curTalkIndex_ = index;
    TalkModel::getInstance()->reqTalkMsgList(partner.id);
    curTalkUid_ = partner.id;
    setText("Text_curName", partner.username);
    setText("Text_curLevel", fmt::format("{}级", partner.playerLevel));
}

// The gift button takes no touches for a partner who is no friend.
void TalkView::updateScorllData() {
    const PublicUserInfo* partner = FriendModel::getInstance()->getFriendData(curTalkUid_);
    checkCurfriendCoin(!partner || partner->alreadySendFriendCoin);
    ui::ScrollView& list = widget<ui::ScrollView>("ScrollView_talk");
    list.removeAllChildren();
    // addLine adds each line's real height to this sum, so it has to restart at 0 for every
    // rebuild.
    msgListHeight_ = 0;
    const std::vector<TalkMessage> lines = TalkModel::getInstance()->getTalkMsgList();
    msgCount_ = static_cast<int>(lines.size());
    // A provisional height of 100 a line, used until update replaces it with the measured one.
    const float height = std::max(talkInner_.height, static_cast<float>(msgCount_) * kTalkLineArea.height);
    list.setInnerSize({talkInner_.width, height});
    const std::int64_t own = MainGame::instance->userId;
    for (int i = 0; i < msgCount_; ++i) {
        addLine(i, height, lines[i].senderId == own, lines[i].content);
    }
}

void TalkView::addLine(int index, float height, bool own, const std::string& content) {
    ui::ScrollView& list = widget<ui::ScrollView>("ScrollView_talk");
    auto& cell = list.add<ui::Layout>(kTalkLineArea);
    cell.setName(talkCellName(index));
    cell.setAnchor({0, 1});
    cell.setPosition({0, height - kTalkLineArea.height * static_cast<float>(index)});

    auto& headFrame = cell.add<ui::Image>("friend/frame_head.png");
    headFrame.setName("img_headBg");
    headFrame.setAnchor(own ? Vec2{1, 1} : Vec2{0, 1});
    // Own lines mirror the partner's. The portrait's outer edge is at 861 - 20 = 841 or at 20, and
    // the bubble starts 110 further in, at 731 or 130. The heights given here are provisional, as
    // update moves both parts to the cell's top.
    headFrame.setPosition({own ? kTalkLineArea.width - kLineEdge : kLineEdge, kLineEdge});
    const Size frame = headFrame.size();
    auto& head = headFrame.add<ui::Image>("card_avatar_1");
    head.setName("img_head");
    head.setPosition({frame.width / 2, frame.height / 2 + 10});
    head.setScale(0.5f);

    auto& bubble = cell.add<ui::Image>(own ? "friend/frame_talk_me.png" : "friend/frame_talk_friend.png");
    bubble.setName("img_wordBg");
    bubble.setAnchor(own ? Vec2{1, 1} : Vec2{0, 1});
    bubble.setPosition({own ? 731.0f : 130.0f, kLineEdge});
    Ref<PLabel> label = PLabel::create(content, 26);
    label->setTextColor(kBlack);
    if (label->size().width > kWidestLine) {
        // A height of 0 leaves the label free to grow downwards as it wraps. The size is read
        // after this, so the bubble fits the wrapped text: 480 by 60 gives a bubble of 540 by 100.
        label->setDimensions(kWidestLine, 0);
    }
    // The bubble's picture stretches by its nine slices around the text, so its corners and tail keep their shape.
    const Size text = label->size();
    const Size around{text.width + kBubbleRoomX, text.height + kBubbleRoomY};
    bubble.setSize(around);
    label->setPosition({around.width / 2, around.height / 2});
    bubble.addChild(label);

    // The height comes from the portrait frame and not from the text, so cells are equally tall,
    // as update's placing by multiples requires. With a frame 100 high, each line takes 160.
    msgListHeight_ += frame.height + kLineGap;
    cell.setSize({kTalkLineArea.width, frame.height + kLineGap});
}

// The lines read from the top in order, and the newest ends up in sight.
void TalkView::update(float) {
    ui::ScrollView& list = widget<ui::ScrollView>("ScrollView_talk");
    // A rebuild leaves the provisional height in the list, and its difference from the measured
    // sum is what triggers the new layout.
    if (list.innerSize().height == msgListHeight_) {
        return;
    }
    const float height = std::max(msgListHeight_, talkInner_.height);
    list.setInnerSize({talkInner_.width, height});
    for (int i = 0; i < msgCount_; ++i) {
        Node* cell = list.inner().childByName(talkCellName(i));
        if (!cell) {
            continue;
        }
        const float cellHeight = cell->size().height;
        // With five cells of 160 the height is 800: cell 2 has its top at 480, and cell 4 has its
        // top at 160 and ends at the bottom edge.
        cell->setPosition({cell->position().x, height - cellHeight * static_cast<float>(i)});
        for (const char* part : {"img_headBg", "img_wordBg"}) {
            if (Node* node = cell->childByName(part)) {
                // Portrait and bubble are anchored at their tops, so both start 20 below the
                // cell's upper edge.
                node->setPosition({node->position().x, cellHeight - kLineEdge});
            }
        }
    }
    list.scrollToBottom();
}

}  // namespace kyv
