#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/core/Codec.h"

namespace server {

class Database;

/// One account's saved state: named sections, each loaded at its first use. Rules reach it through `Request`.
class Account {
public:
    struct Section {
        virtual ~Section() = default;
        virtual engine::Json encode() const = 0;

        std::string savedText;
        bool touched = false;
    };

    template <class State>
    struct SectionOf final : Section {
        engine::Json encode() const override { return codec::encode(state); }

        State state{};
    };

    Account(Database& database, int userId) : database_(database), userId_(userId) {}

    int userId() const { return userId_; }

    /// Throws a `SavesFailure` naming the first saved section that cannot be read back.
    void checkSaved();
    /// The section if it is in memory.
    Section* find(const std::string& name);
    /// Keeps a blank section and returns what was saved for it; nothing when the section is new. A saved section that
    /// cannot be read throws, so that it is never taken for a new one and overwritten.
    std::optional<engine::Json> open(const std::string& name, std::unique_ptr<Section> section);

    /// Writes the touched sections that differ from their saved form.
    void save();
    /// The transaction has been committed.
    void settle();
    /// The transaction has been rolled back: the touched sections will be read again.
    void discardChanges();
    /// Deletes all progress. References to sections end here.
    void erase();

private:
    Database& database_;
    int userId_;
    std::map<std::string, std::unique_ptr<Section>> sections_;
};

}  // namespace server
