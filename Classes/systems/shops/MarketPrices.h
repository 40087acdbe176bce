#pragma once

#include <cstdint>

/// The prices of the night market's lots and of the player market's listings: what a lot costs when its list arrives,
/// what the market dialog and the lot pop-up show for part of it, where the listing slider puts the asked price, and
/// what the server's confirmation charges the buyer. Free of state; any thread.
namespace kyv::market {

/// A lot's whole price: discount × (price of one × amount), the product of the two integers first, truncated.
int lotPrice(int originalPrice, int amount, double discount);
/// Part of a lot as the screens show it: ceil(price of one × amount × discount) in single precision, and never more
/// than the whole lot.
int nightPartPrice(int originalPrice, int amount, double discount, int lotPrice);

/// One piece of a listing in whole copper; 0 for a listing of nothing.
int stallUnitPrice(int totalPrice, int itemAmount);
/// Part of a listing as the dialog shows it: the whole pieces' price, never more than the whole listing.
int stallPartPrice(int unitPrice, int amount, int totalPrice);

/// The listing slider's step of the middle price, from -10 to 10 per cent: (percent - 50) / 5, truncated.
int sliderPercentage(float percent);
/// The asked price at that step: ceil(middle + middle × step / 100) in single precision.
int sliderPrice(float middle, int percentage);

/// What a night purchase costs once the server confirms it: floor(discount × price of one × amount × (1 - c)).
std::int64_t nightCharge(double discount, int originalPrice, int amount, double coefficient);
/// What a stall purchase costs: floor(total ÷ listed amount × amount × (1 - c)); 0 for a listing of nothing.
std::int64_t stallCharge(int totalPrice, int itemAmount, int amount, double coefficient);

}  // namespace kyv::market
