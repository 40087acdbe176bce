/*
 * Keeps one SQLite connection and the statements prepared on it. Opening the database sets its
 * modes, takes the lock and creates the tables; after that all SQL but the rollback goes through
 * run, which prepares a text once, binds, steps and resets. A Transaction brackets several runs,
 * and errors are thrown with SQLite's own message for the connection.
 */
#include "server/core/Database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/io/Files.h"

namespace server {
namespace {

// A commit to the write-ahead log survives the death of the process without waiting for the disk.
constexpr const char* kSetUp = R"(
PRAGMA locking_mode = EXCLUSIVE;
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
BEGIN EXCLUSIVE;
CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, login TEXT NOT NULL UNIQUE, birthday INTEGER);
CREATE TABLE IF NOT EXISTS tokens (id INTEGER PRIMARY KEY, digest TEXT NOT NULL UNIQUE, account INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sections (account INTEGER, name TEXT, state TEXT NOT NULL, PRIMARY KEY (account, name));
COMMIT;
)";

namespace fs = std::filesystem;

// SQLite knows no folders, and calls a folder on a read-only file system a "disk I/O error".
std::string whyNotOpened(sqlite3* database, const fs::path& file) {
    // Reads the connection's latest error, so no other SQLite call may come between the failure
    // and this one.
    const int status = sqlite3_errcode(database);
    if (status == SQLITE_BUSY || status == SQLITE_LOCKED) {
        return "the database is locked by another program";
    }
    const bool writing =
        status == SQLITE_READONLY || status == SQLITE_IOERR || status == SQLITE_CANTOPEN || status == SQLITE_PERM;
    if (writing && engine::files::isReadOnlyFolder(file.parent_path())) {
        return fmt::format("the data folder {} is read-only", file.parent_path().string());
    }
    return status == SQLITE_READONLY ? "the file is read-only" : sqlite3_errmsg(database);
}

}  // namespace

Database::Transaction::Transaction(Database& database) : database_(database) { database_.run("BEGIN"); }

// SQLite leaves autocommit mode between BEGIN and COMMIT, so this finds a transaction still open
// and does nothing after a commit. It calls sqlite3_exec directly because run can throw, which a
// destructor must not do.
Database::Transaction::~Transaction() {
    if (!sqlite3_get_autocommit(database_.handle_.get())) {
        sqlite3_exec(database_.handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Database::Transaction::commit() { database_.run("COMMIT"); }

Database::Database(const std::filesystem::path& file) : handle_(nullptr, sqlite3_close) {
    sqlite3* opened = nullptr;
    const int status = sqlite3_open(file.c_str(), &opened);
    // Owned before the status is checked: sqlite3_open usually gives a handle even when it fails,
    // which supplies the error text and must still be closed.
    handle_.reset(opened);
    if (status != SQLITE_OK || sqlite3_exec(opened, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw SavesFailure(fmt::format("cannot open {}: {}", file.string(), whyNotOpened(opened, file)));
    }
}

sqlite3_stmt* Database::prepare(const char* sql) {
    // The map compares a string_view directly, so a known statement is found without building a
    // string. Values belong in bindings, since each new SQL text adds an entry that stays.
    if (const auto known = statements_.find(std::string_view(sql)); known != statements_.end()) {
        return known->second.get();
    }
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(handle_.get(), sql, -1, &prepared, nullptr) != SQLITE_OK) {
        fail();
    }
    return statements_.emplace(sql, Statement(prepared, sqlite3_finalize)).first->second.get();
}

// A kept statement is reset before it returns, so that none holds a read open or a text bound.
std::optional<std::string> Database::run(const char* sql, std::initializer_list<Value> values) {
    sqlite3_stmt* prepared = prepare(sql);
    // Set up before anything is bound, so that the reset also happens when fail throws.
    const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> resetting(prepared, [](sqlite3_stmt* statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    });
    int position = 0;
    for (const Value& value : values) {
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            // SQLITE_STATIC makes SQLite keep the caller's pointer, so the text must live until
            // run returns. Positions count from 1.
            sqlite3_bind_text(prepared, ++position, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_int64(prepared, ++position, std::get<std::int64_t>(value));
        }
    }
    const int status = sqlite3_step(prepared);
    if (status != SQLITE_ROW && status != SQLITE_DONE) {
        fail();
    }
    // No row and a NULL in the first column look the same to the caller.
    if (status == SQLITE_DONE || sqlite3_column_type(prepared, 0) == SQLITE_NULL) {
        return std::nullopt;
    }
    // The string is copied out before the reset, which ends the life of SQLite's pointer.
    return reinterpret_cast<const char*>(sqlite3_column_text(prepared, 0));
}

std::optional<int> Database::number(const char* sql, std::initializer_list<Value> values) {
    const std::optional<std::string> text = run(sql, values);
    return text ? std::optional(std::stoi(*text)) : std::nullopt;
}

void Database::fail() const { throw SavesFailure(fmt::format("saves: {}", sqlite3_errmsg(handle_.get()))); }

}  // namespace server
