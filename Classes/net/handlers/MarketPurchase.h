#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/Json.h"

namespace kyv {

/// A market's purchase reply: the buyer's user id, a comma, and a JSON object.
struct MarketPurchase {
    std::int64_t buyerId = 0;
    engine::Json body;

    /// None when the text has no buyer or no object.
    static std::optional<MarketPurchase> parse(const std::string& payload);
};

/// The share of a market price that the card in play saves on goods of that item, by its talent and skills.
double tradeCoefficient(int itemId);

}  // namespace kyv
