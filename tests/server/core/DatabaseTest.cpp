#include <gtest/gtest.h>

#include "server/core/Database.h"
#include "tests/support/Folders.h"

namespace server {
namespace {

constexpr const char* kAddAccount = "INSERT INTO accounts (id, login) VALUES (?, ?)";
constexpr const char* kLoginOf = "SELECT login FROM accounts WHERE id = ?";

// Each statement is prepared once and run again and again: a run starts from the statement's first row, with only the
// values that it is given, whatever the run before it read, bound or failed at.
TEST(Database, EachRunOfAKeptStatementStartsAfresh) {
    const test::TemporaryFolder folder;
    Database database(folder.path() / "saves.db");
    for (const char* name : {"b", "a", "c"}) {
        database.run("INSERT INTO sections VALUES (1, ?, '{}')", {name});
    }
    EXPECT_EQ(database.run("SELECT name FROM sections ORDER BY name"), "a");
    EXPECT_EQ(database.run("SELECT name FROM sections ORDER BY name"), "a") << "not the second row";
    EXPECT_EQ(database.run("SELECT ?", {std::string_view("bound")}), "bound");
    EXPECT_EQ(database.run("SELECT ?"), std::nullopt) << "no text left bound";

    {
        Database::Transaction transaction(database);
        database.run(kAddAccount, {1, "farmer"});
        EXPECT_THROW(database.run(kAddAccount, {2, "farmer"}), SavesFailure) << "a login taken twice";
        database.run(kAddAccount, {3, "neighbour"});
        transaction.commit();
    }
    EXPECT_EQ(database.number("SELECT count(*) FROM accounts"), 2);
    {
        Database::Transaction transaction(database);
        database.run(kAddAccount, {4, "passer-by"});
        EXPECT_EQ(database.run(kLoginOf, {4}), "passer-by");
    }
    EXPECT_EQ(database.run(kLoginOf, {4}), std::nullopt) << "rolled back";
}

// A statement belongs to the file that it was prepared for, and is finalised as the file closes, which leaves it to the
// next server.
TEST(Database, TwoFilesKeepTheirOwnStatementsAndCloseWhole) {
    const test::TemporaryFolder folder;
    {
        Database first(folder.path() / "first.db");
        Database second(folder.path() / "second.db");
        first.run(kAddAccount, {1, "farmer"});
        EXPECT_EQ(first.run(kLoginOf, {1}), "farmer");
        EXPECT_EQ(second.run(kLoginOf, {1}), std::nullopt);
        second.run(kAddAccount, {1, "neighbour"});
        EXPECT_EQ(first.run(kLoginOf, {1}), "farmer");
        EXPECT_EQ(second.run(kLoginOf, {1}), "neighbour");
    }
    Database again(folder.path() / "first.db");
    EXPECT_EQ(again.run(kLoginOf, {1}), "farmer");
}

}  // namespace
}  // namespace server
