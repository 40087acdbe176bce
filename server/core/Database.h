#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// The saves could not be read or written: the disk or the file failed, or what they hold is damaged.
class SavesFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The SQLite file of accounts, tokens and saved sections. Every failure throws a `SavesFailure`.
class Database {
public:
    using Value = std::variant<std::int64_t, std::string_view>;

    /// Rolls back unless it is committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void commit();

    private:
        Database& database_;
    };

    /// Keeps the file locked: a second server would overwrite the first one's saves. Says why it cannot open the file,
    /// such as a folder that is read-only or a database that another program has locked.
    explicit Database(const std::filesystem::path& file);

    /// Runs one statement with `values` bound to its question marks. Gives the first column of the first row.
    std::optional<std::string> run(const char* sql, std::initializer_list<Value> values = {});
    std::optional<int> number(const char* sql, std::initializer_list<Value> values = {});

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    /// The statement of that text, prepared at its first run and kept.
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail() const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
    /// After the handle, so that every statement is finalised before it closes.
    std::map<std::string, Statement, std::less<>> statements_;
};

}  // namespace server
