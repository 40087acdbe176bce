/*
 * Shows the card draw screen and sends its draws to the model. Opening it requests the pools; the
 * goods list event then selects the current tab again, which asks for that pool's lottery context
 * and redraws the pictures. A draw goes out after the pool, the tickets and the day's count have
 * been checked in that order, and the awards come back through an event that opens a popup. The
 * handlers share `tab_`, from which the pool and the tab's look are found anew at each use.
 */
#include "views/cards/ExtractCardView.h"

#include <array>

#include "core/screens/popups/CommomPopView.h"
#include "foundation/events/EventNames.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/cards/ExtractCardInfoView.h"
#include "views/cards/ExtractCardModel.h"
#include "views/hud/MainView.h"

namespace kyv {
namespace {

constexpr int kSilverPaper = 33001;
constexpr int kGoldPaper = 33002;
constexpr Color kTabColor{0, 0, 0};
constexpr Color kChosenTabColor{185, 69, 61};

// The pictures of one tab and the toast shown when its tickets run short.
struct TabLook {
    const char* background;
    const char* button;
    const char* shortOfTickets;
};

// Row 0 belongs to tab 1. The size is fixed by `kDrawnTabs`, so that constant and the rows must
// change together: a row too many does not compile, and a missing one leaves null pointers.
constexpr std::array<TabLook, ExtractCardView::kDrawnTabs> kTabLooks = {{
    {"bg/chuyuan.png", "extractCard/btn_chou.png", "你的银宣纸已不足。"},
    {"bg/zhijiao.png", "extractCard/btn_chou_blue.png", "你的金宣纸已不足。"},
}};

constexpr std::array kTicketIcons = {"Image_ticket1", "Image_ticket10"};
constexpr std::array kDrawButtons = {"Image_get1", "Image_get10"};

void toast(const std::string& text) { MsgMgr::getInstance()->showMsg(text); }

/// The tab's look; tabs past the drawn ones keep the last one's pictures.
const TabLook& lookOf(int tab) { return kTabLooks.at(std::clamp(tab, 1, ExtractCardView::kDrawnTabs) - 1); }

// Builds the popup line for one award. An id above `kLastCardId` is looked up as an item, a lower
// one as a card. An id without a template gives an empty line, which `showAwardCard` leaves out.
std::string awardLine(const cardAward& award) {
    if (award.id > ExtractCardModel::kLastCardId) {
        const Item* item = ItemProvider::instance->getTemplate(award.id);
        return item ? "物品" + item->name : "";
    }
    const CharacterTemplate* card = CharacterSystem::instance->getTemplate(award.id);
    if (!card) {
        return "";
    }
    if (award.kind == cardAward::NewCard) {
        // Building the line has a side effect: a new card also lights the red points of the main
        // view, provided that view exists.
        if (auto* hud = UIViewMgr::getInstance()->getView<MainView>(UINAME::Main)) {
            hud->redPoint_vudize(true);
            hud->setTownRedPointInfo(TownSubBtn::Cards, true, true);
        }
        return "角色" + card->name;
    }
    // An award that is not a new card is written as fragments, so a count of 5 ends the line in
    // "x5".
    return fmt::format("{}碎片x{}", card->name, award.count);
}

}  // namespace

Ref<ExtractCardView> ExtractCardView::create() {
    return createView<ExtractCardView>("game/card/extractCardView.csb", {"plist/extractCard.plist"});
}

void ExtractCardView::initUI() {
    adaptiveMaskLayer("layout_bg");
    widget("layout_bg").setSwallowsTouches(true);
    // Nothing is selected here; the tab is first filled when the goods list event arrives.
    ExtractCardModel::getInstance()->reqGetAllCharacterCardPool();
}

void ExtractCardView::bindEvents() {
    onRelease("layout_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::ExtractCard); });
    onTap("btn_info", [this] { showPoolContents(); });
    onTap("Image_get1", [this] { drawOne(); });
    onTap("Image_get10", [this] { drawTen(); });
    for (int tab = 1; tab <= kTabs; ++tab) {
        onTap(fmt::format("txt_tab{}", tab), [this, tab] { selectTab(tab); });
    }
    addEvent(ExtractCardEvent::UPDATE_EXTRACT_CARD_GOODS_LIST_VIEW, [this] { selectTab(tab_); });
    // After a draw the count for today is out of date, so the lottery context is requested again
    // once the awards are shown.
    addEvent(ExtractCardEvent::UPDATE_EXTRACT_GET_CARD_LIST, [this] {
        showAwardCard();
        if (const CharacterCardPool* shown = pool()) {
            ExtractCardModel::getInstance()->reqGetLotteryContext(shown->id);
        }
    });
    addEvent(ExtractCardEvent::UPDATE_TODAYLOTTERYCOUNT, [this] { showDrawsLeft(); });
}

const CharacterCardPool* ExtractCardView::pool() const {
    return ExtractCardModel::getInstance()->getGoodsListData(tab_);
}

void ExtractCardView::selectTab(int tab) {
    // The old label is reset before the new one is coloured. On a refresh both are the same label,
    // and the reverse order would leave the chosen tab black.
    widget<ui::Text>(fmt::format("txt_tab{}", tab_)).setTextColor(kTabColor);
    auto& label = widget<ui::Text>(fmt::format("txt_tab{}", tab));
    label.setTextColor(kChosenTabColor);
    widget<Node>("Image_tabMark").setY(label.y());
    // Must be set before `pool()`, which looks the pool up by `tab_`.
    tab_ = tab;
    // A tab without a pool keeps the pictures of the last one and asks for nothing.
    if (const CharacterCardPool* shown = pool()) {
        ExtractCardModel::getInstance()->reqGetLotteryContext(shown->id);
        updateData();
    }
}

void ExtractCardView::updateData() {
    const CharacterCardPool* shown = pool();
    // Without a pool the ticket is 0, which matches neither paper, so the icons keep their
    // pictures while the background and buttons still change.
    const int ticket = shown ? shown->costItemId : 0;
    if (ticket == kSilverPaper || ticket == kGoldPaper) {
        for (const char* icon : kTicketIcons) {
            loadImageTexture(&widget<ui::Image>(icon),
                             ticket == kSilverPaper ? "extractCard/img_yxz.png" : "extractCard/img_jxz.png");
        }
    }
    setPicture("Image_bg", lookOf(tab_).background);
    for (const char* button : kDrawButtons) {
        loadImageTexture(&widget<ui::Image>(button), lookOf(tab_).button);
    }
}

void ExtractCardView::showDrawsLeft() {
    if (const CharacterCardPool* shown = pool()) {
        // With a maximum of 50 and 12 draws made today, the text reads "38/50".
        const int left = shown->todayLotteryAmountMax - ExtractCardModel::getInstance()->getTodayLotteryCount();
        setText("txt_count", fmt::format("{}/{}", left, shown->todayLotteryAmountMax));
    }
}

bool ExtractCardView::hasTickets(const CharacterCardPool& shown, int needed) const {
    const std::vector<Item*> stacks = Backpack::instance->getItemListByItemId(shown.costItemId);
    // Only the lowest stack counts, as the draw of ten has always done.
    if (stacks.empty() || stacks.front()->amount < needed) {
        toast(lookOf(tab_).shortOfTickets);
        return false;
    }
    return true;
}

// With 5 draws left a single draw passes and a draw of ten is refused; a ten is not cut down to
// what remains.
bool ExtractCardView::hasDrawsLeft(const CharacterCardPool& shown, int needed) const {
    if (shown.todayLotteryAmountMax - ExtractCardModel::getInstance()->getTodayLotteryCount() < needed) {
        toast("今日次数已用完。");
        return false;
    }
    return true;
}

void ExtractCardView::drawOne() {
    // Runs before the checks, so the guide's callback fires even when the draw is then refused.
    runGuideButtonCallBack();
    const CharacterCardPool* shown = pool();
    if (!shown) {
        return toast("卡池为空。");
    }
    // Tickets are tested first and the test stops there, so a player short of both sees one toast.
    if (hasTickets(*shown, 1) && hasDrawsLeft(*shown, 1)) {
        ExtractCardModel::getInstance()->reqCharacterCardPoolLottery(shown->id, 1);
    }
}

void ExtractCardView::drawTen() {
    constexpr int kTen = 10;
    const CharacterCardPool* shown = pool();
    if (!shown) {
        return toast("卡池为空。");
    }
    if (hasTickets(*shown, kTen) && hasDrawsLeft(*shown, kTen)) {
        ExtractCardModel::getInstance()->reqCharacterCardPoolLottery(shown->id, kTen);
    }
}

void ExtractCardView::showAwardCard() {
    std::string text = "获得";
    int lines = 0;
    for (const cardAward& award : ExtractCardModel::getInstance()->getAwardCardList()) {
        const std::string line = awardLine(award);
        if (!line.empty()) {
            // The break goes before each line but the first, and `lines` counts the lines kept:
            // three awards with one unknown give two lines and one break.
            text += (lines++ == 0 ? "" : "\n") + line;
        }
    }
    if (auto* pop = UIViewMgr::getInstance()->showView<CommomPopView>(UINAME::CommomPop)) {
        pop->setSummonCardContent(text, lines, 1);
    }
}

void ExtractCardView::showPoolContents() {
    // The pool is checked before the view is hidden, so a tap on a tab without a pool leaves this
    // screen open.
    const CharacterCardPool* shown = pool();
    if (!shown) {
        return;
    }
    UIViewMgr& views = *UIViewMgr::getInstance();
    views.hideView(UINAME::ExtractCard, false);
    if (auto* contents = views.showView<ExtractCardInfoView>(UINAME::ExtractCardInfo)) {
        contents->setCardPoolId(shown->id, tab_);
    }
}

}  // namespace kyv
