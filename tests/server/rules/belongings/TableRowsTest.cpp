/*
 * Writes a small set of JSON tables, sound rows beside broken ones, loads them through Tables and
 * looks at what Catalogue and Breeds have kept. The rows refer to one another, as recipes name
 * items and breeds name products, so an unknown item is tested at several places that mention it.
 */
#include <fstream>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "server/core/Tables.h"
#include "server/rules/animals/Breeds.h"
#include "server/rules/belongings/Catalogue.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

using testing::ElementsAre;
using testing::Key;

/// The server reads the tables as the game does: a row without a whole key, or one that names an unknown item or
/// breed, is left out, and the good rows stay.
TEST(ServerTables, BadRowsAreLeftOutAndTheGoodOnesKept) {
    const test::TemporaryFolder folder;
    std::filesystem::create_directories(folder.path() / "bucket");
    const auto write = [&](std::string_view name, std::string_view text) {
        // The stream is a temporary, so the file is closed at the end of the statement and
        // complete before Tables reads it. A stream creates no folders, which is why bucket is
        // made first.
        std::ofstream(folder.path() / "bucket" / fmt::format("{}.json", name)) << text;
    };
    for (const char* name : {"cards", "skillChecks", "skillEffects", "getCardRarities", "itemTypeList"}) {
        write(name, "[]");
    }
    write("cityExp", R"({"list": []})");
    write("cardExp", R"({"list": []})");
    write("dynamicCost", "15");
    // Item 1001 alone survives. The others have no id, an id written as text, one too large for a
    // 32-bit integer, no object at all, and a negative id.
    write("items", R"([{"itemId": 1001, "type": 1}, {"type": 1}, {"itemId": "1002"}, {"itemId": 99999999999}, 7,
                      {"itemId": -5}])");
    write("treasures", R"([{"itemId": 1001}, {"itemId": 999999}, {"rarity": 2, "levelLimitList": [20]}])");
    // Of the limits, 1:2 and 6:4 are well formed. Recipe 2 needs an unknown item, recipe 3 makes
    // one, and the last row has no id.
    write("recipes", R"([{"id": 1, "output": {"itemId": 1001, "amount": 1}, "recipe": "1001:2", "type": 3,
                         "amountLimitList": "1:2,x,3:y,4:1:1,6:4"},
                        {"id": 2, "output": {"itemId": 1001, "amount": 1}, "recipe": "999999:2"},
                        {"id": 3, "output": {"itemId": 999999, "amount": 1}, "recipe": "1001:2"},
                        {"output": {"itemId": 1001, "amount": 1}, "recipe": "1001:2"}])");
    write("animals", R"([{"animalid": 1, "productlist": [1]}, {"animalid": 2, "productlist": [2]},
                        {"animalid": 3, "productlist": [3]}, {"animalid": 4, "productlist": [4]}, {"price": 5},
                        {"animalid": 5, "fodderlist": [{"itemId": 999999}]}])");
    // For type 1 productid names an item, for type 2 a breed: product 3 yields breed 1.
    write("animalProducts", R"([{"id": 1, "type": 1, "productid": 1001}, {"id": 2, "type": 1, "productid": 999999},
                               {"id": 3, "type": 2, "productid": 1}, {"id": 4, "type": 2, "productid": 999999}])");
    const Tables tables(folder.path());

    const Catalogue& catalogue = tables.get<Catalogue>();
    EXPECT_THAT(catalogue.items, ElementsAre(Key(1001)));
    EXPECT_THAT(catalogue.recipes, ElementsAre(Key(1)));
    // The limits that are not a level and a count are left out.
    EXPECT_EQ(catalogue.recipes.at(1).limits.size(), 2);
    EXPECT_EQ(catalogue.recipes.at(1).allowedAt(0), 0) << "the catalogue locks it below its first level";
    // A limit holds from its level until the next one: level 5 still has the 2 of level 1, and
    // level 6 brings 4.
    EXPECT_EQ(catalogue.recipes.at(1).allowedAt(5), 2);
    EXPECT_EQ(catalogue.recipes.at(1).allowedAt(6), 4);
    EXPECT_FALSE(catalogue.accessory(1001).isNull());
    EXPECT_TRUE(catalogue.accessory(999999).isNull());
    EXPECT_TRUE(catalogue.accessory(0).isNull()) << "a row without its item is not filed under 0";

    const Breeds& breeds = tables.get<Breeds>();
    EXPECT_EQ(breeds.of(1).product.yields, 1001);
    // A breed outlives the loss of its product and then shows product id 0. Unknown fodder, as for
    // breed 5, removes the whole breed.
    EXPECT_EQ(breeds.of(2).product.id, 0) << "the product of an unknown item is left out";
    EXPECT_EQ(breeds.of(3).product.yields, 1);
    EXPECT_EQ(breeds.of(4).product.id, 0) << "the product of an unknown breed is left out";
    EXPECT_ANY_THROW(breeds.of(0));
    EXPECT_ANY_THROW(breeds.of(5)) << "it eats an unknown item";
}

}  // namespace
}  // namespace server
