/*
 * Reads a market's purchase reply into a buyer and a JSON body, and works out the price share that
 * the card in play saves.
 */
#include "net/handlers/MarketPurchase.h"

#include "foundation/Fields.h"
#include "systems/cards/CharacterCard.h"
#include "systems/cards/CharacterSystem.h"
#include "systems/cards/SkillSystem.h"

namespace kyv {

std::optional<MarketPurchase> MarketPurchase::parse(const std::string& payload) {
    // At most two fields, so the commas inside the object do not split it:
    // 7,{"id":3,"remainingItemAmount":2} gives 7 and the whole object.
    const Fields fields = Fields::first(2, payload);
    const std::optional<std::int64_t> buyerId = parseInt64(fields[0]);
    engine::Json body = engine::Json::parse(fields.size() > 1 ? fields[1] : "");
    if (!buyerId || !body.isObject()) {
        return std::nullopt;
    }
    return MarketPurchase{*buyerId, std::move(body)};
}

double tradeCoefficient(int itemId) {
    // While visiting, the guest card stands in for the current one.
    const CharacterCard* card = CharacterSystem::instance->getCurrentCard();
    double coefficient = card ? card->getTradeCoefficient() : 0;
    // Runs without a card too: the coefficient then starts at 0 and the card passed is null.
    SkillSystem::instance->checkMutualMarketBuy(itemId, coefficient, card);
    return coefficient;
}

}  // namespace kyv
