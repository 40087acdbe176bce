/*
 * Lists exchange offers for a board item and carries out a chosen swap through MainGame. The
 * opener hands over the item, recipe and building with getData and then calls initData, which
 * fetches the offers and draws them. An exchange fetches the offers again and redraws the list, so
 * a button's index keeps matching its place in offers_. How many offers appear also depends on the
 * values in the board's own item template.
 */
#include "views/social/ShowBoardTradeView.h"

#include <set>

#include "core/MainGame.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "foundation/labels/PLabel.h"
#include "foundation/ui/MsgMgr.h"
#include "foundation/ui/Placing.h"
#include "foundation/ui/UIViewMgr.h"
#include "systems/items/Backpack.h"
#include "systems/items/ItemProvider.h"
#include "views/common/ItemPictures.h"
#include "views/crafting/BulidUpgradeView.h"
#include "world/objects/buildings/Building.h"

namespace kyv {
namespace {

constexpr std::string_view kOfferTitleFont = "fonts/SiYuanSongTi.otf";
constexpr int kOffersInView = 4;
constexpr Color kShortRed{200, 40, 40};

const Item* templateOf(int itemId) { return ItemProvider::instance->getTemplate(itemId); }

// An item without a template gets an empty name, so callers need no null check.
std::string nameOf(int itemId) {
    const Item* item = templateOf(itemId);
    return item ? item->name : std::string();
}

/// What the backpack holds of any of the offer's inputs.
int owned(const BillboardExchange& offer) {
    // A set, so an item listed in two stacks is counted once: for stacks of items 7, 7 and 9, with
    // three of 7 and two of 9 in the backpack, the total is 5 and not 8.
    std::set<int> ids;
    for (const BillboardExchange::Stack& stack : offer.cost.items) {
        ids.insert(stack.itemId);
    }
    int total = 0;
    for (const int id : ids) {
        total += Backpack::instance->getItemAmountByItemId(id);
    }
    return total;
}

// Anchored at its lower right corner, so a longer number grows to the left. The label is returned
// so that setItem can recolour it.
ui::Text& addCount(Node& parent, const std::string& text, Vec2 position) {
    auto& label = addAt<ui::Text>(parent, position, Vec2{1, 0}, text, kGameFont, 26.0f);
    label.setTextColor(kBlack);
    return label;
}

}  // namespace

Ref<ShowBoardTradeView> ShowBoardTradeView::create() {
    return createView<ShowBoardTradeView>("game/Bulletin/trade.csb", {"plist/Bulletin.plist"});
}

ShowBoardTradeView::~ShowBoardTradeView() = default;

void ShowBoardTradeView::initUI() {
    adaptiveMaskLayer("hide_bg");
    onRelease("hide_bg", [] { UIViewMgr::getInstance()->hideView(UINAME::ShowBoardTrade, true); });
    onTap("upgrade", [this] { upGrade(); });
}

// Call before initData, which reads the item id and the recipe. The recipe is kept as a plain
// pointer, so it must outlive its use here; the building is held weakly.
void ShowBoardTradeView::getData(int itemId, const CraftRecipe* recipe, Building* building) {
    itemId_ = itemId;
    recipe_ = recipe;
    building_ = building;
}

// The offer list is cleared before each fill, but the picture, description and name go straight
// into the frame, so this is meant for one call per view.
void ShowBoardTradeView::initData() {
    offers_ = MainGame::instance->getBillboardExchangeList();
    updataItem();
    checkUpGradeVisiable();
    Node& frame = widget<Node>("frame");
    addAt<Sprite>(frame, Vec2{262, 573}, kCenter, iconOf(itemId_)).setScale(2.5f);
    const Item* board = templateOf(itemId_);
    PLabel& description = addLabel(frame, board ? board->description : std::string(), 30, {270, 400}, {0.5f, 1});
    description.setMaxLineWidth(400);
    Ref<PLabel> name = PLabel::createWithTTF(nameOf(itemId_), std::string(kOfferTitleFont), 48);
    name->setTextColor(kBlack);
    name->setAnchor(kCenter);
    name->setPosition({200, 856});
    frame.addChild(name);
}

void ShowBoardTradeView::updataItem() {
    auto& list = widget<ui::ScrollView>("scroll");
    list.inner().removeAllChildren();
    const Item* board = templateOf(itemId_);
    // The limit is the last but one of the template's values: 1, 6, 3 allows six offers. With
    // fewer than two values, or no template, it is 0 and nothing is listed.
    const int most = board && board->values.size() >= 2 ? board->values[board->values.size() - 2] : 0;
    // Clamped to what was fetched, so the loop below stays inside offers_: a limit of 6 with four
    // offers shows four.
    shown_ = std::clamp(most, 0, static_cast<int>(offers_.size()));
    if (shown_ > kOffersInView) {
        // Two offers share a row, so five need (5 + 1) / 2 = 3 rows and a height of 990. This must
        // precede setItem, which measures down from the inner height.
        list.setInnerSize({list.innerSize().width, static_cast<float>((shown_ + 1) / 2) * 330});
    }
    for (int index = 0; index < shown_; ++index) {
        setItem(index);
    }
}

void ShowBoardTradeView::setItem(int index) {
    const BillboardExchange& offer = offers_[index];
    // An offer lacking either side is skipped but keeps its index, so its place stays blank and
    // later offers do not move up.
    if (offer.cost.items.empty() || offer.reward.items.empty()) {
        return;
    }
    auto& list = widget<ui::ScrollView>("scroll");
    Node& inner = list.inner();
    const auto column = static_cast<float>(index % 2);
    // Offer 3 falls in column 1 of row 1, its page centred 140 + 310 = 450 below the top.
    const float top = list.innerSize().height - 140 - 310 * static_cast<float>(index / 2);
    addAt<Sprite>(inner, Vec2{430 * column, top}, kLeftMiddle, "ui/Bulletin/pagebg.png");
    auto& input = addAt<Sprite>(inner, Vec2{420 * column + 30, top - 30}, Vec2{0, 0}, "ui/Bulletin/bgItem.png");
    auto& output = addAt<Sprite>(inner, Vec2{420 * column + 249, top - 30}, Vec2{0, 0}, "ui/Bulletin/bgItem.png");
    addAt<Sprite>(inner, Vec2{420 * column + 189, top + 20}, Vec2{0, 0}, "ui/Bulletin/shengjijiantou.png");
    const BillboardExchange::Stack& cost = offer.cost.items.front();
    const BillboardExchange::Stack& reward = offer.reward.items.front();
    const Size box = input.size();
    addAt<Sprite>(input, Vec2{box.width / 2, box.height / 2}, kCenter, iconOf(cost.itemId)).setScale(0.7f);
    addAt<Sprite>(output, Vec2{box.width / 2, box.height / 2}, kCenter, iconOf(reward.itemId)).setScale(0.7f);
    const int have = owned(offer);
    ui::Text& ownedText = addCount(input, fmt::format("{}/{}", have, cost.amount), {box.width - 10, 10});
    addCount(output, std::to_string(reward.amount), {box.width - 10, 10});
    addLabel(input, nameOf(cost.itemId), 24, {73, -24});
    addLabel(output, nameOf(reward.itemId), 24, {73, -24});
    const bool enough = have >= cost.amount;
    auto& button = addAt<ui::Image>(inner, Vec2{420 * column + 205, top - 85}, kCenter,
                                    enough ? "ui/Bulletin/duihuan.png" : "ui/Bulletin/noduihuan.png");
    button.setTag(index);
    button.setName(fmt::format("exchange{}", index));
    button.setTouchEnabled(true);
    // Returning before onTap leaves the button without a handler, so tapping an offer with too
    // little in the backpack starts nothing.
    if (!enough) {
        ownedText.setTextColor(kShortRed);
        return;
    }
    onTap(button, [this, index] { exChange(index); });
}

void ShowBoardTradeView::checkUpGradeVisiable() { setShown("upgrade", recipe_ != nullptr); }

void ShowBoardTradeView::upGrade() {
    if (!recipe_) {
        return UIViewMgr::getInstance()->hideView(UINAME::ShowBoardTrade, true);
    }
    if (auto* panel = UIViewMgr::getInstance()->showView<BulidUpgradeView>(UINAME::BulidUpgrade)) {
        panel->getCraftRecipe(recipe_, building_.get());
        panel->initdata();
    }
}

void ShowBoardTradeView::exChange(int index) {
    if (index < 0 || index >= std::ssize(offers_)) {
        return;
    }
    if (MainGame::instance->exchangeBillboardItem(offers_[index].id)) {
        showToast("兑换完成！");
    } else {
        showToast("兑换失败！");
        showToast("可能包袱中没有该资源！");
    }
    // Done after success and failure alike, so the owned counts and buttons are worked out afresh
    // from the backpack.
    offers_ = MainGame::instance->getBillboardExchangeList();
    updataItem();
}

}  // namespace kyv
