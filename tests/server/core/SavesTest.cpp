/*
 * Checks what becomes of the saves when the server is killed, runs out of disk, finds the folder
 * locked or read-only, or meets damaged data. One fixture starts the server as a child process and
 * talks to it over sockets, since a kill or a limit on file sizes would otherwise hit the test
 * itself. Another damages the database file between two servers that run in the test's own
 * process. Only one server can hold the saves at a time, so each has to be gone before the next
 * one starts or the file is changed.
 */
#include <linux/capability.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "server/core/Disk.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/server/ServerTest.h"

namespace server {
namespace {

namespace fs = std::filesystem;
using testing::_;
using testing::ElementsAre;
using testing::HasSubstr;

// Gives the exception's message, or else a text that contains none of the expected reasons, so
// that an unexpected start fails the comparison. A server that does start is destroyed again
// before the caller goes on.
std::string whyItCannotStart(const fs::path& dataFolder) {
    try {
        LocalServer server({.dataFolder = dataFolder});
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "it started";
}

/// The server as its own program, as an operator runs it.
class Program : public ServerTest {
protected:
    ~Program() override { end(SIGKILL); }

    /// Gives the launcher's overrides.
    Json start(const std::vector<std::string>& more = {}) {
        // The fixture's own server holds the saves and would keep the child from opening them.
        local.reset();
        const fs::path file = dataFolder() / "overrides.json";
        // A file left by an earlier start would end the wait below at once and hand out that
        // server's settings and token.
        fs::remove(file);
        // These paths need names of their own, because `words` keeps bare pointers into them until
        // the spawn.
        const fs::path saves = savesFolder();
        const fs::path server = program();
        std::vector<const char*> words{server.c_str(), "--data-dir", saves.c_str(), "--overrides", file.c_str()};
        for (const std::string& word : more) {
            words.push_back(word.c_str());
        }
        words.push_back(nullptr);
        // A full disk is played by a limit on the size of files, whose signal would end the server instead of
        // failing its write. The child keeps what is ignored here.
        std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(posix_spawn(&process_, words[0], nullptr, nullptr, const_cast<char**>(words.data()), environ), 0);
        // The file's appearance is taken as the sign that the server is ready, so it has to appear
        // with its contents and permissions complete.
        EXPECT_TRUE(waitInRealTime([&] { return fs::exists(file); }));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        return Json::parse(readFile(file).value());
    }

    // Returns the raw wait status: 0 only for an exit with code 0, and -1 if no child was running.
    // The id is zeroed as it is handed to waitpid, so a second call, such as the destructor's,
    // does nothing. Without the check on `process_`, kill would take 0 for the test's whole
    // process group.
    int end(int signal) {
        int status = -1;
        if (process_ > 0) {
            kill(process_, signal);
            waitpid(std::exchange(process_, 0), &status, 0);
        }
        return status;
    }

    static fs::path program() { return fs::read_symlink("/proc/self/exe").replace_filename("kyv-server"); }

    std::unique_ptr<Socket> logIn(const Json& overrides) {
        auto socket = std::make_unique<Socket>(*this, overrides["settings"]["server"].asString());
        socket->send("1000 " + overrides["credentials"]["token"].asString());
        // Both login frames are taken off the socket here, or answer() would return them as the
        // reply to a later request.
        EXPECT_THAT(socket->receive(2), ElementsAre(_, "0142 OK"));
        return socket;
    }

    // Takes the next frame as the reply, which holds only if the request gets an answer and all
    // earlier ones have been read. Unknown commands get none, so the tests merely send() those.
    static std::string answer(Socket& socket, const std::string& frame) {
        socket.send(frame);
        return socket.receive(1).at(0);
    }

    std::string answerTo(const std::string& frame, const Json& overrides) { return answer(*logIn(overrides), frame); }

    /// Writes past `bytes` into any file fail, as they do on a full disk.
    void limitFileSize(rlim_t bytes) {
        // Only the soft limit changes. The hard one stays unlimited, so that a later call can
        // raise the soft one again.
        const rlimit limit{bytes, RLIM_INFINITY};
        ASSERT_EQ(prlimit(process_, RLIMIT_FSIZE, &limit, nullptr), 0);
    }

    std::string serverLog() const { return readFile(savesFolder() / "server.log").value_or(""); }

private:
    pid_t process_ = 0;
};

TEST_F(Program, KeepsWhatItAnsweredThroughAKillAndEndsCleanlyWhenAsked) {
    EXPECT_EQ(answerTo("0123 不倒翁", start()), "0123 OK");
    // SIGKILL leaves no time to save on the way out, so the name must have been stored by the time
    // its OK was sent.
    end(SIGKILL);
    EXPECT_THAT(answerTo("0210 ", start()), HasSubstr("不倒翁"));
    EXPECT_EQ(end(SIGTERM), 0);
}

TEST_F(Program, TellsTheGamesThatItGoesAndLeavesAnotherGameWhatItNeedsToJoinMeanwhile) {
    const fs::path joinFile = dataFolder() / "join.json";
    const Json overrides = start({"--join-file", joinFile.string()});
    ASSERT_TRUE(fs::exists(joinFile));
    EXPECT_EQ(fs::status(joinFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const Json join = Json::parse(readFile(joinFile).value());
    EXPECT_EQ(join["settings"], overrides["settings"]);
    EXPECT_NE(join["settings"]["storage_key"].asString(), "");
    EXPECT_EQ(join["credentials"], Json::object()) << "the other game logs in by itself";
    EXPECT_NE(join["identity"]["number"].asString(), "");

    const std::unique_ptr<Socket> playing = logIn(overrides);
    EXPECT_EQ(end(SIGTERM), 0);
    EXPECT_TRUE(waitInRealTime([&] { return playing->isClosed(); }));
    EXPECT_THAT(playing->errors(), ElementsAre()) << "the connection ends with a goodbye, not cut";
    EXPECT_FALSE(fs::exists(joinFile));
}

TEST_F(Program, AFullDiskKeepsWhatWasAnsweredAndItsLogComesBackWithRoom) {
    const std::unique_ptr<Socket> connection = logIn(start());
    Socket& socket = *connection;
    EXPECT_EQ(answer(socket, "0123 甲"), "0123 OK");
    EXPECT_THAT(answer(socket, "0210 "), HasSubstr("甲"));
    const std::size_t logged = serverLog().size();

    limitFileSize(0);
    EXPECT_EQ(answer(socket, "0123 乙"), "0123 ERROR");
    socket.send("9999 ");
    EXPECT_THAT(answer(socket, "0210 "), HasSubstr("甲")) << "what was not saved is not played either";

    limitFileSize(RLIM_INFINITY);
    socket.send("9998 ");
    // The frames of a connection are answered in order, so this answer shows that the server is
    // past 9998 and the log can be read without a wait.
    EXPECT_THAT(answer(socket, "0210 "), HasSubstr("甲"));
    const std::string log = serverLog().substr(logged);
    EXPECT_THAT(log, HasSubstr("error: server: \"0123 乙\": not done: saves: disk I/O error\n"));
    EXPECT_THAT(log, HasSubstr("\"9999 \": unknown command\n"));
    EXPECT_THAT(log, HasSubstr("\"9998 \": unknown command\n"));
    EXPECT_LT(log.find("0123 乙"), log.find("9999 ")) << "in the order it happened";
    EXPECT_EQ(answer(socket, "0123 丙"), "0123 OK");

    limitFileSize(0);
    EXPECT_EQ(answer(socket, "0123 丁"), "0123 ERROR");
    end(SIGKILL);
    // The limit was set on the killed process alone, so the new one can write again.
    EXPECT_THAT(answerTo("0210 ", start()), HasSubstr("丙"));
}

TEST_F(Program, ASecondServerOnTheSameSavesIsToldThatTheyAreLocked) {
    start();
    EXPECT_THAT(whyItCannotStart(savesFolder()), HasSubstr("saves.db: the database is locked by another program"));
    test::ChildProcess second({program().string(), "--data-dir", savesFolder().string()});
    EXPECT_THAT(second.readAll(), HasSubstr("the database is locked by another program"));
    EXPECT_EQ(second.wait(), 1);
}

/// Root may write anywhere. While it lives, this thread gives that up, so that a folder's permissions bind it as they
/// bind everyone else.
class Unprivileged {
public:
    Unprivileged() {
        syscall(SYS_capget, &header_, held_);
        __user_cap_data_struct fewer[2] = {held_[0], held_[1]};
        // Both capabilities, numbers 1 and 2, lie in the first of the two 32-bit words that
        // version 3 uses, so the mask clears the bits 0b110. Only the effective set shrinks; the
        // permitted set keeps them, which lets the destructor take them back.
        fewer[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, fewer);
    }
    ~Unprivileged() { syscall(SYS_capset, &header_, held_); }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct held_[2] = {};
};

using Saves = ServerTest;

TEST_F(Saves, AReadOnlyDataFolderIsSaidToBeOne) {
    local.reset();
    const fs::path empty = dataFolder() / "empty";
    fs::create_directory(empty);
    // One folder holds saves and the other nothing, so the reason has to be the same whether a
    // database is to be opened or created.
    for (const fs::path& folder : {savesFolder(), empty}) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        {
            const Unprivileged asAnyone;
            EXPECT_THAT(whyItCannotStart(folder), HasSubstr(": the data folder " + folder.string() + " is read-only"));
        }
        fs::permissions(folder, fs::perms::owner_all);
    }
    restart();
}

/// An account that has played, whose saves are then damaged while no server has them.
class DamagedSaves : public ServerTest {
protected:
    // The token is fetched while a server still runs, and serves for the logins at all the servers
    // that follow. The server is then dropped so that the file can be changed. The id 10001
    // checked here is the one that the expected reasons name.
    DamagedSaves() : token_(local->tokenFor(kAccount)) {
        EXPECT_THAT(logIn(), ElementsAre(HasSubstr(",10001,"), "0142 OK"));
        ask("0123 甲");
        local.reset();
    }

    /// Runs SQL on the saves.
    void change(const std::string& sql) {
        sqlite3* saves = nullptr;
        ASSERT_EQ(sqlite3_open((savesFolder() / "saves.db").c_str(), &saves), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(saves, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(saves);
        sqlite3_close(saves);
    }

    /// Where the table begins in the file, as a page number.
    int firstPageOf(const std::string& table) {
        sqlite3* saves = nullptr;
        sqlite3_open((savesFolder() / "saves.db").c_str(), &saves);
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(saves, "SELECT rootpage FROM sqlite_schema WHERE name = ?", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        // An unknown table gives 0. For that, spoilPages() computes an offset that wraps round to
        // nearly 2^64, and its size check stops it before it writes.
        const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
        sqlite3_finalize(query);
        sqlite3_close(saves);
        return page;
    }

    /// Overwrites pages from `first` on, to the end of the file.
    void spoilPages(int first) {
        constexpr std::size_t kPageSize = 4096;
        const fs::path file = savesFolder() / "saves.db";
        // SQLite counts pages from 1, so page 2 begins at byte 4096. Page 1, with the file's
        // header and the root of its schema, stays whole as long as `first` is at least 2.
        const std::size_t from = static_cast<std::size_t>(first - 1) * kPageSize;
        ASSERT_GT(fs::file_size(file), from);
        std::fstream saves(file, std::ios::in | std::ios::out | std::ios::binary);
        saves.seekp(static_cast<std::streamoff>(from));
        saves << std::string(fs::file_size(file) - from, '\xa5');
    }

    Frames logIn() {
        Socket socket = connect();
        socket.send("1000 " + token_);
        Frames frames = socket.receive(1);
        // A refusal is a single frame; only a login that succeeds has a second one to wait for.
        if (frames.size() == 1 && frames[0] != "1000 ERROR") {
            std::ranges::move(socket.receive(1), std::back_inserter(frames));
        }
        return frames;
    }

    std::string savedBytes() const { return readFile(savesFolder() / "saves.db").value(); }

private:
    std::string token_;
};

TEST_F(DamagedSaves, AreRefusedAtLoginWithTheReasonAndLeftAsTheyWere) {
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"account 10001 is refused: the saved section backpack is damaged",
         [&] { change("REPLACE INTO sections VALUES (10001, 'backpack', '{\"broken')"); }},
        {"account 10001 is refused: the saved section profile is damaged",
         [&] { change("REPLACE INTO sections VALUES (10001, 'profile', '[]')"); }},
        // JSON, but not of the section's shape.
        {"account 10001 is refused: the saved section backpack is damaged: it has 0 slots",
         [&] { change("REPLACE INTO sections VALUES (10001, 'backpack', '{}')"); }},
        {"account 10001 is refused: the saved section backpack is damaged: stacks is not a list",
         [&] { change(R"(REPLACE INTO sections VALUES (10001, 'backpack', '{"size":40,"stacks":7}'))"); }},
        {"account 10001 is refused: the saved section backpack is damaged: stacks[0].amount is not a whole number",
         [&] {
             change(R"(REPLACE INTO sections VALUES (10001, 'backpack',
                       '{"size":40,"stacks":[[0,{"itemId":1001,"amount":"9"}]]}'))");
         }},
        {"account 10001 is refused: the saved section backpack is damaged: it holds 1 of item 1001 in slot 40 of 40",
         [&] {
             // Slots count from 0, so 40 is the first one past the end of a backpack of 40.
             change(R"(REPLACE INTO sections VALUES (10001, 'backpack',
                       '{"size":40,"stacks":[[40,{"itemId":1001,"amount":1}]]}'))");
         }},
        {"account 10001 is refused: the saved section profile is damaged: name is not a text",
         [&] { change(R"(REPLACE INTO sections VALUES (10001, 'profile', '{"name":7}'))"); }},
        {"account 10001 is refused: saves: database disk image is malformed",
         [&] { spoilPages(firstPageOf("sections")); }},
        {"\"1000 \": a login is refused: saves: database disk image is malformed", [&] { spoilPages(2); }},
    };
    expectLog("is refused");
    const std::string whole = readFile(savesFolder() / "saves.db").value();
    for (const auto& [reason, damage] : cases) {
        SCOPED_TRACE(reason);
        // Each case starts from the whole file, or the damage would add up and an earlier reason
        // could hide the one expected.
        writePrivateFile(savesFolder() / "saves.db", whole);
        damage();
        const std::string damaged = savedBytes();
        // Some reasons are the beginning of others, so the growth of the count is compared and not
        // its total.
        const int before = logCount(reason);
        restart();
        EXPECT_THAT(logIn(), ElementsAre("1000 ERROR"));
        EXPECT_EQ(logCount(reason), before + 1);
        // The bytes are compared once the server has gone, so that a write on its way out would
        // show as well.
        local.reset();
        EXPECT_EQ(savedBytes(), damaged);
    }
    writePrivateFile(savesFolder() / "saves.db", whole);
    restart();
    EXPECT_THAT(logIn(), ElementsAre(HasSubstr(",10001,"), "0142 OK"));
}

}  // namespace
}  // namespace server
