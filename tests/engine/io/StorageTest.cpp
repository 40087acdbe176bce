#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <limits>

#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/io/Files.h"
#include "engine/io/Gzip.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class EngineStorage : public test::Harness {
protected:
    void reopen() { host::openStorage(files::packageFolder(), dataFolder(), false); }
};

TEST_F(EngineStorage, JsonReadsAnythingWithoutHarm) {
    const Json json = Json::parse(R"({"n":3.9,"big":1e300,"wide":4294967296,"s":"7","list":[1,"x",null],"t":true})");
    EXPECT_EQ(json["n"].asInt(), 3);
    EXPECT_EQ(json["big"].asInt64() + json["wide"].asInt() + json["s"].asInt() + json["no"]["such"][-1].asInt(), 0);
    EXPECT_EQ(json["big"].asFloat(), 0);
    EXPECT_EQ(json["wide"].asInt64(), 4294967296);
    EXPECT_THAT(json["list"].asInts(), testing::ElementsAre(1, 0, 0));
    EXPECT_EQ(json["n"].asString(), "");
    EXPECT_EQ(Json::parse(json.dump()), json);
    for (const std::string& bad :
         {std::string(), std::string("ERROR"), std::string("[1,"), std::string(1'000'000, '[')}) {
        EXPECT_FALSE(Json::tryParse(bad));
    }
    // Escapes are shorter than what they stand for, and a number may have no room after it: a text is read in place.
    const Json escaped = Json::parse(R"({"a\"b":"\u00e9\n\ud83d\ude00","n":[12,-3.5,7],"e":""})");
    EXPECT_EQ(escaped["a\"b"].asString(), "\u00e9\n\U0001f600");
    EXPECT_EQ(escaped["n"].dump(), "[12,-3.5,7]");
    EXPECT_EQ(escaped["e"], Json(""));
    EXPECT_EQ(Json::parse(escaped.dump()), escaped);
    // Containers beside and inside each other each keep their own elements and members.
    const std::string nested = R"([[1,[2,{}]],{"a":{"b":[3,[]],"d":{"e":null}},"c":4},[],"f",{"g":[{"h":5}]},-0.5])";
    EXPECT_EQ(Json::parse(nested).dump(), nested);
    // What follows a nul is not read.
    EXPECT_EQ(Json::parse(std::string("[1]\0[2]", 7)).dump(), "[1]");
    EXPECT_FALSE(Json::tryParse(std::string("[\"a\0b\"]", 7)));
}

// A value holds only what belongs to its type, so changing its type, copying and moving must each leave it whole.
TEST_F(EngineStorage, JsonValuesKeepTheirTypeThroughEditsCopiesAndMoves) {
    // Integers and reals stay apart, and so do booleans; a real that is not finite is 0.
    EXPECT_NE(Json(1), Json(1.0));
    EXPECT_NE(Json(true), Json(1));
    EXPECT_EQ(Json(0.0), Json(-0.0));
    EXPECT_EQ(Json(std::numeric_limits<double>::infinity()), Json(0.0));
    EXPECT_EQ(Json::parse("[1,1.0,true,\"1\",null]").dump(), "[1,1.0,true,\"1\",null]");
    // What is not a text, a list or an object reads as empty for them.
    for (const Json& other : {Json(7), Json(2.5), Json(true), Json(), Json::array({1}), Json::object({{"a", 1}})}) {
        EXPECT_EQ(other.asString(), "");
    }
    EXPECT_EQ(Json("abc").size(), 0);
    EXPECT_TRUE(Json("abc").items().empty());
    EXPECT_TRUE(Json(3)["a"].isNull());

    Json value = Json::object({{"name", "a fairly long name that is kept on the heap"}, {"list", Json::array({1, 2})}});
    const Json copy = value;
    value.edit("list").push(3);
    value.set("name", 4.5);
    EXPECT_EQ(copy.dump(), R"({"name":"a fairly long name that is kept on the heap","list":[1,2]})");
    EXPECT_EQ(value.dump(), R"({"name":4.5,"list":[1,2,3]})");
    // Setting a member makes a list an object, and pushing makes an object a list.
    Json changing = Json::array({"x"});
    changing.set("k", "v");
    EXPECT_EQ(changing.dump(), R"({"k":"v"})");
    changing.push(Json::object());
    EXPECT_EQ(changing.dump(), "[{}]");
    changing.erase("k");
    EXPECT_EQ(changing.dump(), "[{}]");

    // A value may take the place of the one that holds it.
    Json outer = Json::parse(R"({"inner":{"deeper":[1,{"x":"y"}]}})");
    outer = std::move(outer.edit("inner"));
    EXPECT_EQ(outer.dump(), R"({"deeper":[1,{"x":"y"}]})");
    outer = outer["deeper"][1];
    EXPECT_EQ(outer.dump(), R"({"x":"y"})");
    Json moved = std::move(outer);
    EXPECT_EQ(moved.dump(), R"({"x":"y"})");
}

TEST_F(EngineStorage, GzipRefusesWhatIsCutShortOrTooLarge) {
    const std::string plain(100'000, 'x');
    const std::string packed = gzip::compress(plain);
    EXPECT_TRUE(gzip::looksCompressed(packed));
    EXPECT_EQ(gzip::decompress(packed, plain.size()), plain);
    EXPECT_FALSE(gzip::decompress(packed, plain.size() - 1));
    EXPECT_FALSE(gzip::decompress(packed.substr(0, packed.size() - 1)));
}

TEST_F(EngineStorage, ASearchPathInFrontCountsAtOnce) {
    provideFile("a.txt", "old");
    files::writeAtomically(dataFolder() / "patch/a.txt", "new");
    files::addSearchPath(dataFolder() / "patch");
    EXPECT_EQ(files::read("a.txt"), "old");
    files::addSearchPath(dataFolder() / "patch", true);
    EXPECT_EQ(files::read("a.txt"), "new");
}

TEST_F(EngineStorage, SettingsAreOnDiskAtOnceAndSecretsArePrivate) {
    settings::setFloat("volume", 0.3f);
    settings::setForThisRun("server", "here");
    credentials::store("token", "secret");
    EXPECT_EQ(settings::getString("server"), "here");
    reopen();
    EXPECT_EQ(settings::getFloat("volume"), 0.3f);
    EXPECT_FALSE(settings::has("server"));
    EXPECT_EQ(credentials::load("token"), "secret");
    EXPECT_EQ(fs::status(dataFolder() / "credentials.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    credentials::remove("token");
    files::writeAtomically(dataFolder() / "settings.json", "{\"volume\":");
    expectLog("settings.json");
    reopen();
    EXPECT_EQ(logCount("settings.json"), 1);
    EXPECT_EQ(settings::getFloat("volume", 1), 1);
    EXPECT_FALSE(credentials::load("token"));
    // The damaged file is kept beside, where the next change does not write over it.
    settings::setFloat("volume", 0.5f);
    EXPECT_EQ(files::read((dataFolder() / "settings.json.damaged").string()), "{\"volume\":");
    reopen();
    EXPECT_EQ(settings::getFloat("volume"), 0.5f);
    EXPECT_EQ(logCount("settings.json"), 1);

    // Each later damaged file is kept too, under the next number.
    for (const char* damaged : {"[]", "7"}) {
        files::writeAtomically(dataFolder() / "settings.json", damaged);
        reopen();
    }
    EXPECT_EQ(files::read((dataFolder() / "settings.json.damaged").string()), "{\"volume\":");
    EXPECT_EQ(files::read((dataFolder() / "settings.json.damaged.2").string()), "[]");
    EXPECT_EQ(files::read((dataFolder() / "settings.json.damaged.3").string()), "7");
    EXPECT_EQ(logCount("settings.json.damaged.3, starting empty"), 1);
}

TEST_F(EngineStorage, ACrashedRunsLogOutlivesTheStartsAfterIt) {
    const fs::path file = dataFolder() / "engine.log";
    const auto contents = [](const fs::path& path) { return files::read(path.string()).value_or(""); };
    // A run that was not closed is one that crashed: the next one writes on below it.
    for (const char* run : {"first", "second", "third"}) {
        log::open(file);
        log::info("{} run", run);
    }
    EXPECT_THAT(contents(file), testing::MatchesRegex("first run\n.*not end cleanly.*\nsecond run\n.*third run\n"));
    EXPECT_FALSE(fs::exists(file.string() + ".1"));

    log::close();
    log::open(file);
    log::info("fourth run");
    EXPECT_THAT(contents(file.string() + ".1"), testing::StartsWith("first run\n"));
    EXPECT_EQ(contents(file), "fourth run\n");
}

TEST_F(EngineStorage, TheLogIsBounded) {
    log::open(dataFolder() / "engine.log", 1000);
    for (int i = 0; i < 500; ++i) {
        log::info("line {}", i);
    }
    EXPECT_LE(fs::file_size(dataFolder() / "engine.log"), 1000);
    EXPECT_THAT(*files::read((dataFolder() / "engine.log").string()), testing::EndsWith("line 499\n"));
}

// The host holds the log's lines for a tick: they reach the file later, but in the same files, order and text.
TEST_F(EngineStorage, HeldLinesReachTheFileAsTheyWould) {
    const auto contents = [](const fs::path& path) { return files::read(path.string()).value_or(""); };
    const auto writeLines = [](const fs::path& file, bool hold) {
        log::open(file, 1000);
        log::holdLines(hold);
        for (int i = 0; i < 300; ++i) {
            i % 7 == 3 ? log::warning("line {}", i) : log::info("line {}", i);
            if (i % 50 == 49) {
                log::flush();
            }
        }
        log::holdLines(false);
        log::close();
    };
    writeLines(dataFolder() / "written.log", false);
    writeLines(dataFolder() / "held.log", true);
    for (const char* end : {"", ".1"}) {
        EXPECT_EQ(contents(dataFolder() / fmt::format("held.log{}", end)),
                  contents(dataFolder() / fmt::format("written.log{}", end)));
    }

    const fs::path file = dataFolder() / "engine.log";
    log::open(file);
    log::holdLines(true);
    log::info("first");
    log::info("second");
    EXPECT_EQ(contents(file), "");
    EXPECT_EQ(logCount("second"), 1);
    log::warning("third");
    EXPECT_EQ(contents(file), "first\nsecond\nwarning: third\n");
    log::info("fourth");
    log::flush();
    EXPECT_EQ(contents(file), "first\nsecond\nwarning: third\nfourth\n");
    log::info("fifth");
    log::close();
    EXPECT_EQ(contents(file), "first\nsecond\nwarning: third\nfourth\nfifth\nthe run ended\n");
    log::holdLines(false);
}

// A crash or a kill does not take the lines that wait with it.
TEST_F(EngineStorage, HeldLinesOutliveAKill) {
    const fs::path file = dataFolder() / "engine.log";
    for (const int signal : {SIGTERM, SIGABRT}) {
        log::open(file);
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{};
            setrlimit(RLIMIT_CORE, &noCore);
            log::holdLines(true);
            log::info("held when signal {} came", signal);
            std::raise(signal);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_THAT(files::read(file.string()).value_or(""),
                    testing::EndsWith(fmt::format("held when signal {} came\n", signal)));
        log::close();
    }
}

}  // namespace
