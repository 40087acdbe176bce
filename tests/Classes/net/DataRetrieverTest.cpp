/*
 * Runs the table loader against a local HTTP server and checks which files it asks for, what it
 * caches and which versions it records. A pass fetches the listing first, holds each cached table
 * against the listed version, size and digest, and downloads only what does not agree. Cached
 * files and settings outlast the loader, so a second load within a test acts like a restart of the
 * game. The last test feeds the parsers directly and needs no server.
 */
#include "net/storage/DataRetriever.h"

#include <gtest/gtest.h>

#include "core/GameScene.h"
#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/io/Sha256.h"
#include "engine/net/Network.h"
#include "foundation/Tables.h"
#include "foundation/ui/UIViewMgr.h"
#include "net/Endpoints.h"
#include "net/storage/ConfigTables.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackServer.h"

namespace kyv {
namespace {

using Names = std::vector<std::string>;
const std::string kBucket = "/kyv-ds/kyv-pelvor-ds/";

class TableLoading : public test::Harness {
protected:
    TableLoading() {
        scene();
        // The server is a member and already exists when this body runs, so its address can be
        // stored before a loader is made.
        settings::setString(setting::kStorage, server.url("http"));
        // A table's line holds name, kind, size, version and digest, separated by tabs. The lines
        // of another kind, without tabs, with a carriage return before them or with "soon" for a
        // version must not keep the others from being read.
        publish("", "zip\tF\t0\t1\n" + listed("a", "[1]", 5) + "\nbroken line\n" + listed("b", "[2]", 7) +
                        "\r\nunlisted.json\tN\t3\tsoon\n");
        publish("a.json", "[1]");
        // This table travels compressed, while the listing gives the size and digest of the plain
        // text, so it can only be checked after inflating.
        publish("b.json", gzip::compress("[2]"));
        publish("unlisted.json", "[3]");
    }

    /// The listing's line of a table with that text.
    static std::string listed(const std::string& table, const std::string& text, int version) {
        return fmt::format("{}.json\tN\t{}\t{}\t{}", table, text.size(), version, sha256::hex(text));
    }

    void publish(const std::string& file, const std::string& body, int status = 200) {
        server.serve(kBucket + file, {body, status});
    }

    void start(const Names& tables) {
        // Replaces the loader of an earlier pass, so nothing held in its memory can stand in for
        // the cache on disk.
        loader.emplace();
        loader->getVersionList();
        for (const std::string& table : tables) {
            loader->getHttpDataWithLua("/" + table, table);
        }
    }

    /// The files that one loading pass asks for, in order. The listing has no name.
    Names finish() {
        // The transfers need real time, not simulated frames.
        EXPECT_TRUE(waitInRealTime([&] { return loader->checkComplete(); }));
        Names files;
        // Taking the requests also empties the server's record, so each pass is compared on its
        // own.
        for (const auto& request : server.takeRequests()) {
            files.push_back(request.path.substr(kBucket.size()));
        }
        return files;
    }

    Names load(const Names& tables) {
        start(tables);
        return finish();
    }

    // Members are destroyed in reverse order, so the server outlives a loader that may still have
    // transfers open.
    test::LoopbackServer server;
    std::optional<DataRetriever> loader;
};

TEST_F(TableLoading, RequestsAreSigned) {
    settings::setString(setting::kStorageOperator, "keeper");
    settings::setString(setting::kStorageKey, "0123456789abcdef0123456789abcdef");
    // The date is part of the signed text; a running clock would change the signature each time.
    Clock::drive(1'709'647'389'000'000);
    start({});
    ASSERT_TRUE(waitInRealTime([&] { return loader->checkComplete(); }));

    // Of "GET&/kyv-ds/kyv-pelvor-ds/&<date>", by `openssl dgst -sha1 -hmac`.
    EXPECT_NE(server.takeRequests().at(0).head.find("Authorization: UPYUN keeper:46H6+jDiTazJySsPctaiKqdbip4=\r\n"
                                                    "Date: Tue, 05 Mar 2024 14:03:09 GMT\r\n"),
              std::string::npos);
}

TEST_F(TableLoading, OnlyNewerUnlistedOrDamagedTablesAreDownloaded) {
    const Names all{"a", "b", "unlisted"};
    EXPECT_EQ(load(all), (Names{"", "a.json", "b.json", "unlisted.json"}));
    EXPECT_EQ(loader->getPercent(), 100);
    EXPECT_EQ(settings::getString("data_version_b"), "7");
    const std::filesystem::path cached = files::writableFolder() / "data/b.json";
    // The cached file holds the text and a closing zero byte: 3 + 1 = 4 bytes.
    EXPECT_EQ(files::read(cached.string()), std::string("[2]\0", 4));

    // Versions 5 and 7 are now on record, so a and b come from the cache. The unlisted table has
    // no usable version and is fetched on every pass.
    EXPECT_EQ(load(all), (Names{"", "unlisted.json"}));
    EXPECT_EQ(loader->getData("/b"), "[2]");

    publish("", listed("a", "[4]", 6) + "\n" + listed("b", "[2]", 7));
    publish("a.json", "[4]");
    // Only a has a new version and digest; b must not be fetched along with it.
    EXPECT_EQ(load({"a", "b"}), (Names{"", "a.json"}));
    EXPECT_EQ(loader->getData("/a"), "[4]");

    // The closing zero is missing, then the last bracket, then everything. The recorded version is
    // still 7, so only looking at the file itself reveals the damage.
    for (const std::string& damage : {std::string("[2]"), std::string("[2\0", 3), std::string()}) {
        files::writeAtomically(cached, damage);
        EXPECT_EQ(load({"a", "b"}), (Names{"", "b.json"}));
    }
    std::filesystem::remove(cached);
    EXPECT_EQ(load({"a", "b"}), (Names{"", "b.json"}));
}

TEST_F(TableLoading, ACachedCopyThatIsNotTheListedTableIsDownloadedAgain) {
    const ConfigTable table{"getA", "/a", nullptr, ConfigTable::Scripts::No, nullptr, false, TableRoot::Array};
    const auto loadTable = [&] {
        loader.emplace();
        loader->getVersionList();
        loader->getTable(table);
        return finish();
    };
    EXPECT_EQ(loadTable(), (Names{"", "a.json"}));
    EXPECT_EQ(loadTable(), Names{""});

    // The listing says "a" is "[1]": 3 bytes, an array. The last two have its size and kind, but not its rows.
    const std::filesystem::path cached = files::writableFolder() / "data/a.json";
    // Each copy fails a different check: the first two have the wrong size, { } and "a" are 3
    // bytes long but no arrays, [1x is not JSON, and the last two are betrayed by the digest
    // alone.
    for (const std::string& damage :
         {std::string("[]\0", 3), std::string("[1, 2]\0", 7), std::string("{ }\0", 4), std::string("\"a\"\0", 4),
          std::string("[1x\0", 4), std::string("[7]\0", 4), std::string("[] \0", 4)}) {
        files::writeAtomically(cached, damage);
        EXPECT_EQ(loadTable(), (Names{"", "a.json"})) << damage;
        EXPECT_EQ(loader->getData("/a"), "[1]");
    }

    // Version 5 and size 3 still agree with the cached copy, yet without a digest they are not
    // enough to keep it.
    publish("", "a.json\tN\t3\t5");
    EXPECT_EQ(loadTable(), (Names{"", "a.json"})) << "without a digest to hold it to";
}

TEST_F(TableLoading, ADownloadThatIsNotTheListedTableFailsAndIsNotKept) {
    GameScene::prepareResources();
    // This text has the listed size and is an array, so only the digest tells it from the listed
    // table.
    publish("a.json", "[9]");
    start({"a"});
    // Waiting for either outcome lets a loader that accepts the table fail in the checks below
    // instead of running out of time.
    ASSERT_TRUE(waitInRealTime(
        [&] { return loader->checkComplete() || UIViewMgr::getInstance()->isViewShow(UINAME::CommomPop); }));
    // One request for the listing and three attempts at the table.
    EXPECT_EQ(server.takeRequests().size(), 1u + 3u);
    EXPECT_EQ(loader->getData("/a"), "");
    EXPECT_FALSE(settings::has("data_version_a"));
    EXPECT_FALSE(files::exists((files::writableFolder() / "data/a.json").string()));
}

TEST_F(TableLoading, AListedNameShorterThanAnExtensionIsTakenWhole) {
    // The name has three letters, fewer than the five of ".json", so cutting off an extension by
    // length would reach before its start.
    publish("", "zip\tN\t3\t1\t" + sha256::hex("[9]"));
    publish("zip.json", "[9]");
    EXPECT_EQ(load({"zip"}), (Names{"", "zip.json"}));
    EXPECT_EQ(settings::getString("data_version_zip"), "1");
    EXPECT_EQ(load({"zip"}), Names{""});
    EXPECT_EQ(loader->getData("/zip"), "[9]");
}

TEST_F(TableLoading, AVersionIsNotRecordedWithoutItsFile) {
    // A plain file stands where the folder for the tables should be, so nothing can be cached. The
    // table must still be usable in memory, and a recorded version would promise a copy that does
    // not exist.
    files::writeAtomically(files::writableFolder() / "data", "in the way");
    load({"a"});
    EXPECT_EQ(loader->getData("/a"), "[1]");
    EXPECT_FALSE(settings::has("data_version_a"));
}

TEST_F(TableLoading, AScriptsOwnWorkHoldsTheQueue) {
    load({});
    loader->getHttpDataWithLua("/a", "a");
    // The script announces two units of work and reports one. While the other is open the loader
    // is not complete and must not ask for the queued table; the second report below releases it.
    loader->addMaxCounter(2);
    loader->addNowCounter(1);
    EXPECT_FALSE(loader->checkComplete());
    // The listing's transfer is counted until its thread lets it go, which may be after its answer was read: once
    // nothing is in flight, a table asked for too early would stand among the requests.
    EXPECT_TRUE(waitInRealTime([] { return net::activity().inFlight == 0; }));
    EXPECT_EQ(server.takeRequests().size(), 0u);
    loader->addNowCounter(1);
    EXPECT_EQ(finish(), Names{"a.json"});
}

TEST_F(TableLoading, AFailedDownloadIsRetriedAndThenThePlayerMayTryAgain) {
    GameScene::prepareResources();
    publish("a.json", "busy", 503);
    start({"a", "b"});
    ASSERT_TRUE(waitInRealTime(
        [&] { return loader->checkComplete() || UIViewMgr::getInstance()->isViewShow(UINAME::CommomPop); }));
    // The listing and three attempts at a.json: the queue stops at the failing table, so b.json
    // has not been asked for.
    EXPECT_EQ(server.takeRequests().size(), 1u + 3u);
    EXPECT_EQ(loader->getData("/a"), "");

    publish("a.json", "[1]");
    // Lets the pop-up settle before it is tapped, since a view that has just opened takes no
    // touches.
    step(60);
    tap("btn_yes");
    // Agreeing takes up the failed table again and then goes on to the one behind it, without a
    // new listing.
    EXPECT_EQ(finish(), (Names{"a.json", "b.json"}));
}

TEST(ConfigTables, TheLoadersOwnParsersFillTheSharedTables) {
    const auto parse = [](std::string_view path, const std::string& text) {
        std::ranges::find(configTables(), path, &ConfigTable::path)->parse(text, Json::parse(text));
    };
    // Rows of the same size add to one pool: 10, then 0 for the unreadable x, then 30 and 40. The
    // second row has no "def" and no stump list, which turns the 5 into 0 and appends a 0 after
    // the 7.
    parse("/treeTypeList", R"([{"size":2,"def":5,"hpList":"10/x/30","stumpHpList":"7"},{"size":2,"hpList":"40"}])");
    EXPECT_EQ(sizeDef[2], 0);
    EXPECT_EQ(treeHpPool[2], (std::vector{10, 0, 30, 40}));
    EXPECT_EQ(stumpHpPool[2], (std::vector{7, 0}));

    parse("/holidayList", R"([{"dataTime":"20240501"},{"dataTime":"20"}])");
    // The date is packed with the day in the top byte, then the month, then the year: 0x01, 0x05
    // and 0x07e8, which is 2024. A text too short for a date is kept as its number.
    EXPECT_EQ(holidayList, (std::vector<std::uint32_t>{0x010507e8, 20}));

    // A width out of range or a negative height drops the row, whereas a width that is no number
    // counts as 0 and the row stays.
    parse("/animalBox", R"([{"hash":"a1","width":1.5,"height":2},{"hash":"a2","width":99999999999,"height":2},)"
                        R"({"hash":"a3","width":1,"height":-1},{"hash":"a4","width":"x","height":2048}])");
    EXPECT_EQ(animalBoxMap["a1"], (Size{1.5f, 2}));
    EXPECT_FALSE(animalBoxMap.contains("a2"));
    EXPECT_FALSE(animalBoxMap.contains("a3"));
    EXPECT_EQ(animalBoxMap["a4"], (Size{0, 2048}));

    // Text that is no JSON comes first, to show that it does not keep the next, proper table from
    // being read.
    parse("/cityExp", "not JSON");
    parse("/cityExp", R"({"list":[0,100,300]})");
    EXPECT_EQ(townLevelSplit, (std::vector{0, 100, 300}));
}

}  // namespace
}  // namespace kyv
