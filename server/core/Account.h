#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Codec.h"

namespace server {

class Database;

/// One account's saved state: named sections, each loaded at its first use. Rules reach it through `Request`.
class Account {
public:
    struct Section {
        virtual ~Section() = default;
        virtual engine::Json encode() const = 0;
        /// Takes over what was saved. Nothing when it fits the section's shape; otherwise why not, with the section
        /// left as it may then be.
        virtual std::optional<std::string> decode(const engine::Json& saved) = 0;

        std::string savedText;
        bool touched = false;
        /// Tells this state from every other that any section has held: a new one at each opening and each edit.
        std::uint64_t stamp = 0;
    };

    /// A stamp that no section has had yet.
    static std::uint64_t newStamp();

    /// Why saved JSON does not fit a kind of section; nothing when it does.
    using ShapeCheck = std::optional<std::string> (*)(const engine::Json& saved);
    /// The kind is the section's name before any "/" and its key.
    static void knowShape(std::string_view kind, ShapeCheck check);

    /// A state may say what else it needs to be whole, beyond the kinds of its members:
    ///
    ///     std::optional<std::string> misfit() const { ... "it has 0 slots" ... }
    template <class State>
    struct SectionOf final : Section {
        SectionOf() { static_cast<void>(kShapeKnown); }

        engine::Json encode() const override { return codec::encode(state); }
        std::optional<std::string> decode(const engine::Json& saved) override {
            if (const std::optional<codec::Misfit> found = codec::misfit<State>(saved)) {
                return found->text();
            }
            codec::decode(saved, state);
            if constexpr (requires { state.misfit(); }) {
                return state.misfit();
            }
            return std::nullopt;
        }

        State state{};

    private:
        static std::optional<std::string> misfitOf(const engine::Json& saved) { return SectionOf().decode(saved); }
        // Each kind of section that some rule reads is known before anyone logs in, so a login checks all of its saves.
        inline static const bool kShapeKnown = (Account::knowShape(State::kSection, &misfitOf), true);
    };

    Account(Database& database, int userId) : database_(database), userId_(userId) {}

    int userId() const { return userId_; }

    /// Throws a `SavesFailure` naming the first saved section that cannot be read back, or does not fit its kind.
    void checkSaved();
    /// The section if it is in memory.
    Section* find(const std::string& name);
    /// Keeps the section, with what was saved for it read in; false when the section is new. A saved section that
    /// cannot be read, or does not fit the section's shape, throws and is not kept, so that it is never taken for a new
    /// one and overwritten.
    bool open(const std::string& name, std::unique_ptr<Section> section);

    /// The section may change within this transaction: it is saved, or read again after a rollback. It has a new
    /// stamp.
    static void touch(Section& section);
    /// Writes the touched sections that differ from their saved form.
    void save();
    /// The transaction has been committed.
    void settle();
    /// The transaction has been rolled back: the touched sections will be read again.
    void discardChanges();
    /// Deletes all progress. References to sections end here.
    void erase();

    /// A text that a rule has worked out of some sections, while their stamps are those it was kept with: nothing
    /// otherwise. It is not saved.
    const std::string* recall(const std::string& name, const std::vector<std::uint64_t>& stamps) const;
    void remember(const std::string& name, std::vector<std::uint64_t> stamps, std::string text);

private:
    struct Memo {
        std::vector<std::uint64_t> stamps;
        std::string text;
    };

    Database& database_;
    int userId_;
    std::map<std::string, std::unique_ptr<Section>> sections_;
    std::map<std::string, Memo> memos_;
};

}  // namespace server
