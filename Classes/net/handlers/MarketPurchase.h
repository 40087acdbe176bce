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

/// What the card in play pays for goods listed at `listPrice`: its trade talent and skills take their share off, and
/// the rest is rounded down.
int marketCharge(int itemId, double listPrice);

}  // namespace kyv
