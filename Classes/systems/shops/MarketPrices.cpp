/*
 * Computes market prices in two manners: whole or capped copper for the screens, and floored real
 * numbers for the confirmed charge. The two can differ by some copper for the same goods, so one
 * can't stand in for the other.
 */
#include "systems/shops/MarketPrices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kyv::market {
namespace {

/// Within what the type holds: a table or a reply can make a price beyond it, and converting such a number is
/// undefined.
template <class Whole, class Real>
Whole clamped(Real copper) {
    // std::clamp would hand a NaN straight through to the conversion.
    if (std::isnan(copper)) {
        return 0;
    }
    return static_cast<Whole>(std::clamp(copper, static_cast<Real>(std::numeric_limits<Whole>::min()),
                                         static_cast<Real>(std::numeric_limits<Whole>::max())));
}

}  // namespace

int lotPrice(int originalPrice, int amount, double discount) {
    const auto whole = static_cast<double>(std::int64_t{originalPrice} * amount);
    return clamped<int>(std::trunc(discount * whole));
}

// The cap matters because this rounds up and lotPrice down: 3 pieces at 15 with discount 0.5 make
// 22.5, so 23 here, cut to the lot's 22.
int nightPartPrice(int originalPrice, int amount, double discount, int lotPrice) {
    const float part =
        std::ceil(static_cast<float>(originalPrice) * static_cast<float>(amount) * static_cast<float>(discount));
    return std::min(clamped<int>(part), lotPrice);
}

int stallUnitPrice(int totalPrice, int itemAmount) { return itemAmount > 0 ? totalPrice / itemAmount : 0; }

int stallPartPrice(int unitPrice, int amount, int totalPrice) {
    return static_cast<int>(std::min(std::int64_t{unitPrice} * amount, std::int64_t{totalPrice}));
}

// Truncation goes towards zero, so 46 to 54 all give step 0, while 73 gives 4.
int sliderPercentage(float percent) { return (clamped<int>(std::clamp(percent, 0.0f, 100.0f)) - 50) / 5; }

int sliderPrice(float middle, int percentage) {
    return clamped<int>(std::ceil(middle + (middle * static_cast<float>(percentage)) / 100));
}

std::int64_t nightCharge(double discount, int originalPrice, int amount, double coefficient) {
    return clamped<std::int64_t>(std::floor(discount * originalPrice * amount * (1 - coefficient)));
}

// The unit price keeps its fraction: 3 of 4 pieces listed at 10 cost floor(7.5) = 7, where
// stallPartPrice shows 6.
std::int64_t stallCharge(int totalPrice, int itemAmount, int amount, double coefficient) {
    if (itemAmount < 1) {
        return 0;
    }
    return clamped<std::int64_t>(std::floor(static_cast<double>(totalPrice) / itemAmount * amount * (1 - coefficient)));
}

}  // namespace kyv::market
