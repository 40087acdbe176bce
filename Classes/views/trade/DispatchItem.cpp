/*
 * Turns an order's reward into a flat list of picture, amount and tip id, and draws one board cell
 * from it. The list is built apart from any widget, so other code can lay the same parts out its
 * own way. A cell is created first, which finds its name and frame widgets, and then filled once
 * from an order: the placer's name on top, the parts in rows below.
 */
#include "views/trade/DispatchItem.h"

#include <cstdint>

#include "actors/npc/Npc.h"
#include "foundation/ui/Placing.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/trade/DispatchCenterModel.h"
#include "views/common/ItemPictures.h"

namespace kyv {
namespace {

// Currencies have no item id, so they carry negative ones; goods pass their own id in the same
// field.
constexpr int kCopperTip = -1;
constexpr int kJadeTip = -2;
constexpr int kExperienceTip = -3;
constexpr int kFavourTip = -4;
constexpr std::string_view kFavourPicture = "common/item_common_qinmidu.png";

constexpr float kRowStep = 36;
constexpr float kRowDrop = 70;
constexpr float kPictureX = 70;
constexpr float kAmountX = 105;
constexpr float kCurrencyScale = 0.45f;
constexpr float kFavourScale = 0.5f;
constexpr float kGoodsScale = 0.25f;

// One part for each line with an amount, so favour with two cards gives two rows with the same
// picture.
void addFavour(std::vector<RewardPart>& parts, const std::vector<idAndAmount>& lines) {
    for (const idAndAmount& line : lines) {
        if (line.amount != 0) {
            parts.push_back(
                {.picture = std::string(kFavourPicture), .amount = line.amount, .tipId = kFavourTip, .isFavour = true});
        }
    }
}

std::string placerName(const DispatchEntrust& entrust) {
    if (entrust.cardId == 0) {
        return Npc::getNpcNameById(entrust.npcId);
    }
    // An order with a card id takes its name from that card, and a card that is not found gives an
    // empty name.
    const CharacterCard* card = CharacterSystem::instance->getById(entrust.cardId);
    return card ? card->name : std::string();
}

}  // namespace

std::vector<RewardPart> rewardParts(const ReWard& reward) {
    std::vector<RewardPart> parts;
    if (reward.money != 0) {
        parts.push_back({.picture = "common/item_common_money.png", .amount = reward.money, .tipId = kCopperTip});
    }
    // The board shows the experience as the client's counters hold it, in 32 bits.
    if (const auto experience = static_cast<std::int32_t>(static_cast<std::uint32_t>(reward.cityExp));
        experience != 0) {
        parts.push_back({.picture = "common/item_common_exp.png", .amount = experience, .tipId = kExperienceTip});
    }
    if (reward.rechargeableCoin != 0) {
        parts.push_back(
            {.picture = "common/item_common_baoyu.png", .amount = reward.rechargeableCoin, .tipId = kJadeTip});
    }
    addFavour(parts, reward.cardApproveMap);
    addFavour(parts, reward.npcApproveMap);
    // Unlike the kinds above, goods are not tested for zero.
    for (const idAndAmount& line : reward.itemList) {
        parts.push_back({.picture = iconOf(line.id), .amount = line.amount, .tipId = line.id, .isGoods = true});
    }
    return parts;
}

Ref<DispatchItem> DispatchItem::create() { return createNode<DispatchItem>("game/dispatchCenter/dispatchitem.csb"); }

void DispatchItem::initUI() {
    name_ = &widget<ui::Text>("cardname");
    frame_ = &widget<ui::Image>("itemframe");
}

void DispatchItem::setData(const DispatchEntrust& entrust) {
    name_->setString(placerName(entrust));
    name_->setTextColor(kBlack);
    name_->setOutline(kBlack, 1);

    const float height = frame_->size().height;
    float row = 0;
    for (const RewardPart& part : rewardParts(entrust.reward)) {
        // The row counter goes up before it is used, so the first row lies 36 + 70 = 106 below the
        // frame's top and the second 142. Rows are added to what the frame already holds.
        const float y = height - kRowStep * ++row - kRowDrop;
        auto& picture = addAt<ui::Image>(*frame_, {kPictureX, y}, kCenter, part.picture);
        picture.setScale(part.isGoods ? kGoodsScale : part.isFavour ? kFavourScale : kCurrencyScale);
        auto& amount =
            addAt<ui::Text>(*frame_, {kAmountX, y}, kLeftMiddle, std::to_string(part.amount), kGameFont, 26.0f);
        amount.setTextColor(kBlack);
        amount.setOutline(kWhite, 2);
    }
}

}  // namespace kyv
