#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "server/core/Request.h"
#include "server/rules/belongings/Roster.h"

namespace server {

/// Goods on a stall.
struct StallListing {
    int itemId = 0;
    int itemAmount = 0;
    int totalPrice = 0;
    int remaining = 0;

    void fields(auto& field) {
        field("item", itemId)("listed", itemAmount)("price", totalPrice)("remaining", remaining);
    }
};

/// A stall of the account's own, with what visitors have paid into its box.
struct Stall {
    /// By place, from 0.
    std::map<int, StallListing> listings;
    int box = 0;

    void fields(auto& field) { field("listings", listings)("box", box); }
};

/// The account's stalls, by building id, and the one that the client asked about last: a delisting names no stall.
struct Market {
    static constexpr std::string_view kSection = "market";

    std::map<int, Stall> stalls;
    int open = 0;

    void fields(auto& field) { field("stalls", stalls)("open", open); }
};

/// What a visitor's purchase from a stall comes to: the copper that the owner's box takes, which the visitor pays.
struct StallSale {
    int itemId = 0;
    int amount = 0;
    /// The listing's price for the amount, before the buyer's talent.
    double price = 0;
};

// A purchase at another account's stall happens in two accounts, within the visitor's request: the owner's side first,
// which refuses when the box is full or the listing has too little, then the visitor's.

/// The owner's side: the box takes the listed price of the amount, the listing shrinks, and the owner hears of it.
StallSale sellFromStall(Request& owner, Site stall, int place, int amount, std::int64_t buyerId);
/// The visitor's side: pays the price, less the trade talent of the card in play, receives the goods, and hears of it.
void buyFromStall(Request& buyer, const StallSale& sale, int place);

}  // namespace server
