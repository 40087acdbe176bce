/*
 * Feeds malformed messages, tables and update archives to their readers and compares the lines
 * that each adds to the log, byte for byte. Every case pairs one feed with its exact lines, so a
 * missing line, an extra one or another order fails as well.
 */
#include <gmock/gmock.h>

#include "core/update/UpdateArchive.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Json.h"
#include "net/storage/ConfigTables.h"
#include "tests/support/Zip.h"
#include "tests/support/game/ModelTest.h"

namespace kyv {
namespace {

using test::makeZip;

class BadInput : public test::ModelTest {
protected:
    /// The lines that `feed` adds to the log.
    std::vector<std::string> linesOf(const std::function<void()>& feed) {
        // Remembers how many lines were there before, so that those of earlier cases are cut off.
        // This relies on the log only growing while the feed runs.
        const std::size_t before = logLinesAfter("").size();
        feed();
        std::vector<std::string> lines = logLinesAfter("");
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        return lines;
    }

    void parseTable(std::string_view path, const std::string& text) {
        const auto table = std::ranges::find(configTables(), path, &ConfigTable::path);
        // Guards the use of the iterator below. A fatal assertion can only return from a void
        // function, so this helper returns nothing.
        ASSERT_NE(table, configTables().end()) << path;
        table->parse(text, Json::parse(text));
    }

    bool install(const std::string& zip) {
        const std::filesystem::path archive = dataFolder() / "patch1.zip";
        files::writeAtomically(archive, zip);
        return installArchive(archive, UpdateKind::Patch, dataFolder() / "root", [](float) { return true; });
    }
};

// Bytes above 127, numbers beyond any field, a compressed frame cut short, rows without their key and archives that
// climb out or end early: each is logged in the same words on every processor.
TEST_F(BadInput, IsLoggedInTheSameWordsOnEveryProcessor) {
    expectLog("");
    struct Case {
        std::function<void()> feed;
        std::vector<std::string> lines;
    };
    // A rejected message leaves two lines, its text and the refusal, with bytes such as \xff kept
    // as they are. 99999999999999999999 exceeds the largest 64-bit number, and 1e300 is whole but
    // fits no integer field. A compressed message is logged inflated; cut to 12 bytes, it has
    // little more than gzip's header of 10 and cannot be.
    const Case cases[] = {
        {[&] { receive("0234 \xff\xfe"); },
         {"UNLOCK_BACKPACK_GRID \xff\xfe", "rejected 0234 UNLOCK_BACKPACK_GRID: \xff\xfe"}},
        {[&] { receive("0234 99999999999999999999"); },
         {"UNLOCK_BACKPACK_GRID 99999999999999999999", "rejected 0234 UNLOCK_BACKPACK_GRID: 99999999999999999999"}},
        {[&] { receive(gzip::compress("0234 -1")); },
         {"UNLOCK_BACKPACK_GRID -1", "rejected 0234 UNLOCK_BACKPACK_GRID: -1"}},
        {[&] { receive(gzip::compress("0234 1").substr(0, 12)); },
         {"dropped a compressed message of 12 bytes that does not inflate"}},
        {[&] { parseTable("/items", "[{\"itemId\": \"\xe7\x94\xb0\xff\"}, {\"itemId\": 1e300}]"); },
         {"items: a row without a whole \"itemId\" is skipped: {\"itemId\":\"\xe7\x94\xb0\xff\"}",
          R"(items: a row without a whole "itemId" is skipped: {"itemId":1e300})"}},
        {[&] {
             // The .. in the entry's name would lead out of patchRes, so the whole installation
             // has to fail.
             EXPECT_FALSE(install(makeZip({{"patchRes/../\xff", "x"}})));
         },
         {"unzip refuses the entry patchRes/../\xff"}},
        {[&] { EXPECT_FALSE(install(std::string("PK\x03\x04\xff\xff", 6))); }, {"unzip error get zip file false"}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(linesOf(each.feed), each.lines);
    }
}

}  // namespace
}  // namespace kyv
