/*
 * Builds the mailbox screen from the mail model: initData lays out the rows, selectData fills the
 * letter and showReward fills the reward cells. The model reports back in two ways, by the
 * UPDATE_MAIL_VIEW event, which rebuilds the list, and by the rewardReceived hook, which changes
 * one row and the open reward. Between taps the screen keeps mail ids, not mail pointers, and
 * looks a mail up again before using it, since the model may have dropped it meanwhile. initUI
 * must have run before selectData, because it measures the letter's height.
 */
#include "views/mail/NewMailView.h"

#include <ctime>

#include "engine/ui/ScrollView.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/friends/FriendModel.h"
#include "systems/social/MailModel.h"
#include "views/common/ComponentMgr.h"
#include "views/common/RewardNode.h"
#include "views/mail/RewardSlots.h"

namespace kyv {
namespace {

constexpr int kSelectionTag = 1;
constexpr Size kRow{294, 100};
constexpr float kRowPitch = 105;
constexpr Vec2 kSelectionOffset{299, -55};
constexpr int kRowTitleLength = 6;

constexpr std::string_view kRowPictures[] = {"ui/mailBox/haveRead.png", "ui/mailBox/newInformation.png",
                                             "ui/mailBox/selectInformation.png"};

// The hook is installed at program start, before a mail screen exists, so it looks the screen up
// at each receipt and does nothing when the lookup finds none.
[[maybe_unused]] const bool hooked = [] {
    MailModel::rewardReceived = [](int mailId) {
        if (auto* screen = UIViewMgr::getInstance()->getView<NewMailView>(UINAME::NewMail)) {
            screen->getRewardCallback(mailId);
        }
    };
    return true;
}();

std::string dateOf(std::int64_t milliseconds) {
    const std::time_t time = milliseconds / 1000;
    std::tm local{};
    localtime_r(&time, &local);
    // tm counts years from 1900 and months from 0, hence the additions. Nothing is padded, so a
    // seventh of March ends in .3.7.
    return fmt::format("{}.{}.{}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string validityOf(const Mail& mail) {
    // The span runs from sending to expiry, so the line tells the whole validity and not what is
    // left of it. A zero part is left out: 7 days and 0 hours give 有效期：7天, and with both zero only
    // the prefix remains.
    const BaseView::DaysAndHours time = BaseView::getMailTime(mail.expireTime - mail.sendDate);
    std::string line = "有效期：";
    if (time.days > 0) {
        line += fmt::format("{}天", time.days);
    }
    if (time.hours > 0) {
        line += fmt::format("{}时", time.hours);
    }
    return line;
}

/// The first characters of a title, whole.
std::string shortTitle(const std::string& title) {
    if (BaseView::checkStringLenth(title, kRowTitleLength)) {
        return title;
    }
    std::size_t end = 0;
    // A UTF-8 byte whose top two bits are 10 continues a character, so the inner loop stops only
    // at the next character's start or at the end. Six Chinese characters of three bytes each put
    // `end` at 18, and the cut does not split one.
    for (int characters = 0; characters < kRowTitleLength && end < title.size(); ++characters) {
        do {
            ++end;
        } while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80);
    }
    return fmt::format("{}...", title.substr(0, end));
}

}  // namespace

Ref<MailNode> MailNode::create() { return createNode<MailNode>("game/mailBox/mailNode.csb"); }

void MailNode::setData(const Mail& mail) {
    setText("title", shortTitle(mail.title));
    setText("time", dateOf(mail.sendDate));
    // A received reward decides first, whatever canRead says; otherwise canRead picks the picture
    // for new mail, and without it the row shows as opened.
    setPicture("frame", kRowPictures[!mail.canReceive ? 0 : mail.canRead ? 1 : 2]);
}

void MailNode::readMail(const Mail& mail) {
    if (!mail.canReceive) {
        setPicture("frame", kRowPictures[0]);
    } else if (mail.canRead) {
        // The mail is the state from before the opening, so canRead still being true means that it
        // was unread and the picture has to change now.
        setPicture("frame", kRowPictures[2]);
    }
}

void MailNode::getReward(const Mail& mail) {
    if (!mail.canReceive) {
        setPicture("frame", kRowPictures[0]);
    }
}

Ref<NewMailView> NewMailView::create() {
    return createView<NewMailView>("game/mailBox/NewMailView.csb", {"plist/mialBox.plist"});
}

void NewMailView::initUI() {
    adaptiveMaskLayer("hidebg");
    // Measured once, because selectData stretches this same scroll view; measured again from the
    // stretched height, each selection would add another 700.
    letterHeight_ = widget<ui::ScrollView>("scroll").innerSize().height;
    widget<ui::ScrollView>("mailscroll");
    widget<ui::ScrollView>("rewardScroll");
}

void NewMailView::bindEvents() {
    onRelease("hidebg", [this] { close(); });
    addEvent(GameCustomEvent::UPDATE_MAIL_VIEW, [this] { initData(); });
    onTap("receiveAllBtn", [this] { receiveAll(); });
    onTap("receiveBtn", [this] { getReward(); });
    onTap("deleteBtn", [this] { deleteMail(); });
    onTap("delet", [this] { deleteAllMail(); });
}

void NewMailView::initData() {
    ui::ScrollView& list = widget<ui::ScrollView>("mailscroll");
    Node& frame = widget<Node>("frame");
    list.removeAllChildren();
    frame.removeAllChildren();
    rows_.clear();
    const std::vector<const Mail*> mails = MailModel::getInstance()->getMailList();
    const int count = static_cast<int>(mails.size());
    // Rows of 100 with gaps of 5 agree with kRowPitch: six mails need 600 + 25 = 625.
    if (count >= 6) {
        list.setInnerSize({list.innerSize().width, kRow.height * count + 5.0f * (count - 1)});
    }
    // Heights count upward, so the rows hang from the top. It is read after the resize; otherwise
    // they would hang from the old height.
    const float top = list.innerSize().height;

    const bool any = count > 0;
    for (const std::string_view shown : {"mailNode", "receiveAllBtn", "delet", "across"}) {
        setShown(shown, any);
    }
    if (!any) {
        // The notice goes into the frame, which was emptied above, so repeated rebuilds do not
        // stack it.
        ui::Text& empty = addAt<ui::Text>(frame, frame.size().center(), {0.5f, 1});
        empty.setString("没有收到消息");
        empty.setFontSize(30);
        empty.setTextColor({151, 145, 135});
        return;
    }

    // Asked for the first mail, which may mark it read and so rebuild the list once more.
    const int first = mails.front()->id;
    selectData(first, true);
    const Vec2 selection{kSelectionOffset.x, top + kSelectionOffset.y};
    // Looking the marker up by its tag keeps the list to one, should the selection have rebuilt
    // the list already.
    Node* marker = list.childByTag(kSelectionTag);
    if (!marker) {
        ui::Image& picture = list.add<ui::Image>("ui/mailBox/select.png");
        picture.setTag(kSelectionTag);
        picture.setAnchor({0, 0.5f});
        marker = &picture;
    }
    marker->setPosition(selection);

    for (int index = 0; index < count; ++index) {
        const Mail& mail = *mails[index];
        // With an inner height of 625 the rows stand at 625, 520, 415 and so on. The marker sits
        // 55 below a row's place and at 299 across, just past the row's width of 294.
        const Vec2 place{0, top - kRowPitch * static_cast<float>(index)};
        const Ref<MailNode> row = MailNode::create();
        row->setPosition(place);
        row->setData(mail);
        list.addChild(row);
        rows_.emplace_back(mail.id, row);

        // Taps are taken by this area of the full row size, hung by its top left corner at the
        // row's place; the row node only shows the mail.
        ui::Layout& area = addAt<ui::Layout>(list, place, {0, 1}, kRow);
        area.setName(fmt::format("mail{}", mail.id));
        // The id and the place are captured by value, since the loop's variables are gone by the
        // time of a tap.
        onRelease(area, [this, id = mail.id, place] {
            const Mail* tapped = MailModel::getInstance()->getMail(id);
            if (!tapped) {
                return;
            }
            // Copied so that the row can still tell whether the mail was unread. The selection
            // passes false, so a tap does not post the rebuild event from here.
            const Mail before = *tapped;
            selectData(id, false);
            if (MailNode* row = rowOf(id)) {
                row->readMail(before);
            }
            selectIconPos(place + kSelectionOffset);
            // The model is told last, once the row and the marker are done, in case it answers
            // with a rebuild that replaces them.
            MailModel::getInstance()->readMail(id);
        });
    }
}

MailNode* NewMailView::rowOf(int mailId) const {
    const auto found = std::ranges::find(rows_, mailId, &std::pair<int, Ref<MailNode>>::first);
    return found == rows_.end() ? nullptr : found->second.get();
}

void NewMailView::selectIconPos(Vec2 position) {
    if (Node* marker = widget<Node>("mailscroll").childByTag(kSelectionTag)) {
        marker->setPosition(position);
    }
}

void NewMailView::selectData(int id, bool markRead) {
    // Set before the lookup, so an unknown id is remembered too; getReward and deleteMail look it
    // up again before they use it.
    selected_ = id;
    const Mail* mail = MailModel::getInstance()->getMail(id);
    if (!mail) {
        return;
    }
    // The canRead test ends the cycle between this event and initData: without it each rebuild
    // would select the first mail and post the next rebuild.
    if (markRead && mail->canRead) {
        MailModel::getInstance()->readMail(id);
        postEvent(GameCustomEvent::UPDATE_MAIL_VIEW);
    }
    setText("title", mail->title);
    setText("sender", mail->sender);
    setText("time", validityOf(*mail));

    ui::ScrollView& letter = widget<ui::ScrollView>("scroll");
    letter.removeAllChildren();
    // With a measured height of 500 the inner height is 1200 at every selection, and the text
    // hangs from 1195 down to the bottom.
    letter.setInnerSize({letter.innerSize().width, letterHeight_ + 700});
    const Size inner = letter.innerSize();
    const PublicUserInfo* self = FriendModel::getInstance()->getUsesrInfo();
    ui::Text& text = addAt<ui::Text>(letter, Vec2{5, inner.height - 5}, {0, 1});
    text.setFontSize(24);
    text.setTextColor(kBlack);
    text.setBox({inner.width, inner.height - 5});
    text.setString(fmt::format("亲爱的{}\n          {}", self ? self->username : "", mail->content));
    showReward(*mail);
}

void NewMailView::showReward(const Mail& mail) {
    ui::ScrollView& cells = widget<ui::ScrollView>("rewardScroll");
    cells.removeAllChildren();
    rewardCells_.clear();
    sourcePopup_ = nullptr;
    const Size inner = cells.innerSize();

    // A mail without a reward looks like one already received: grey button and no cells, as the
    // former mail's were cleared above.
    if (!mail.reward || !mail.canReceive) {
        setPicture("receiveBtn", "ui/mailBox/greybtn.png");
        setShown("rewardT", false);
        setText("btnName", "已领取");
        return;
    }
    setText("btnName", "领取");
    setPicture("receiveBtn", "ui/mailBox/greeyBtn.png");
    setShown("receiveBtn", true);
    setShown("rewardT", true);

    int slot = 0;
    const auto addCell = [&](int sourceId) -> RewardNode& {
        // A cell hangs by the middle of its top edge: slot 0 at 55.5, half the width of 111, and
        // slot 1 at 181.5, which leaves a gap of 15. The increment also counts the cells for the
        // width set at the end.
        const Vec2 place{rewardSlots::kFirst + rewardSlots::kPitch * static_cast<float>(slot++), inner.height};
        const Ref<RewardNode> cell = RewardNode::create();
        cell->setPosition(place);
        cells.addChild(cell);
        rewardCells_.push_back(cell);
        ui::Layout& area = addAt<ui::Layout>(cells, place, {0.5f, 1}, rewardSlots::kArea);
        // The place belongs to the inner node, which moves as the player scrolls, so it is
        // converted at the tap and not now.
        onRelease(area, [this, sourceId, place, &cells] {
            itemDesHandler(sourceId, widget<Node>("collectionNode").toLocal(cells.inner().toWorld(place)));
        });
        return *cell;
    };
    const MailReward& reward = *mail.reward;
    // An amount below 1 takes no slot, so the rest close up: without money the coin's cell stands
    // in slot 0.
    if (reward.money >= 1) {
        addCell(rewardSlots::kCopperId).setMoney(reward.money);
    }
    if (reward.rechargeableCoin >= 1) {
        addCell(rewardSlots::kJadeId).setDiamond(reward.rechargeableCoin);
    }
    for (const reChargeItem& item : reward.itemList) {
        addCell(item.itemId).setReward(item.itemId, item.amount);
    }
    // Six cells need 111 * 6 + 15 * 5 = 741. The height stays, since the cells already hang from
    // it.
    if (slot > 5) {
        cells.setInnerSize({rewardSlots::widthFor(slot), inner.height});
    }
}

void NewMailView::itemDesHandler(int itemId, Vec2 position) {
    // With a popup open, a tap on whichever cell only closes it; showing another item takes a
    // second tap.
    if (sourcePopup_) {
        return std::exchange(sourcePopup_, nullptr)->removeFromParent();
    }
    sourcePopup_ = ComponentMgr::getInstance()->createItemSourceNode(itemId);
    if (sourcePopup_) {
        sourcePopup_->setPosition(position);
        widget<Node>("collectionNode").addChild(sourcePopup_);
    }
}

// A receipt confirmed for a mail that is not shown changes only its row.
void NewMailView::getRewardCallback(int mailId) {
    const Mail* mail = MailModel::getInstance()->getMail(mailId);
    if (!mail) {
        return;
    }
    if (MailNode* row = rowOf(mailId)) {
        row->getReward(*mail);
    }
    if (selected_ != mailId) {
        return;
    }
    // The cells are changed in place; showReward would clear them instead.
    for (const Ref<RewardNode>& cell : rewardCells_) {
        cell->receiveState();
    }
    setPicture("receiveBtn", "ui/mailBox/greybtn.png");
    setText("btnName", "已领取");
}

void NewMailView::receiveAll() { MailModel::getInstance()->getRewardAllMail(); }

void NewMailView::getReward() {
    const Mail* mail = selected_ ? MailModel::getInstance()->getMail(*selected_) : nullptr;
    // A receipt already asked for is not asked for again, so quick taps send one request.
    if (!mail || !mail->canReceive || MailModel::getInstance()->isReceiptAsked(mail->id)) {
        return;
    }
    MailModel::getInstance()->receiveAll = false;
    MailModel::getInstance()->reqReceiveMailItem(mail->id);
}

void NewMailView::deleteMail() {
    // No row is removed here; the list changes when the update event makes initData rebuild it.
    if (selected_ && MailModel::getInstance()->getMail(*selected_)) {
        MailModel::getInstance()->deletMial(*selected_);
    }
}

void NewMailView::deleteAllMail() { MailModel::getInstance()->reqDeleteReadMail(); }

}  // namespace kyv
