/*
 * Keeps an account's sections in memory between the rules that edit them and the table that stores
 * them as JSON text. A section enters through open, is marked by touch before it changes, and is
 * written by save within the caller's transaction. After that, either settle or discardChanges
 * must follow, depending on how the transaction ended. Stamps tie the memos to the sections they
 * were worked out from.
 */
#include "server/core/Account.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "server/core/Database.h"

namespace server {

namespace {

// A static inside a function is built at its first use. The kinds register themselves while
// globals of other source files are initialised, in no fixed order, so a plain global might not
// exist yet.
std::map<std::string, Account::ShapeCheck, std::less<>>& shapes() {
    static std::map<std::string, Account::ShapeCheck, std::less<>> known;
    return known;
}

}  // namespace

std::uint64_t Account::newStamp() {
    // Counts for the whole process, across accounts and threads. The first stamp given is 1, so
    // the 0 of a section that was never opened matches none.
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

// A kind that is already known keeps its first check, as emplace does not replace.
void Account::knowShape(std::string_view kind, ShapeCheck check) { shapes().emplace(kind, check); }

// Every section is a record, which is saved as an object.
void Account::checkSaved() {
    // json_valid stands first because json_type raises an error on text that is not JSON.
    const std::optional<std::string> damaged = database_.run(
        "SELECT name FROM sections WHERE account = ? AND NOT (json_valid(state) AND json_type(state) = 'object') "
        "ORDER BY name LIMIT 1",
        {userId_});
    if (damaged) {
        throw SavesFailure(fmt::format("the saved section {} is damaged", *damaged));
    }
    // A run yields a single text, so the names come back joined by line breaks.
    const std::string names =
        database_
            .run("SELECT group_concat(name, char(10)) FROM (SELECT name FROM sections WHERE account = ? ORDER BY name)",
                 {userId_})
            .value_or("");
    // For "bag\nshop/3" the first round takes "bag" and starts again at 4. The second finds no
    // break, so min sets the end to 10, and start becomes 11, which ends the loop. No names means
    // no round.
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find('\n', start), names.size());
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        const std::string_view kind = name;
        // "shop/3" is looked up as "shop". Without a "/", substr takes the whole name.
        const auto known = shapes().find(kind.substr(0, kind.find('/')));
        // A kind that no rule has registered has no shape to compare with, so being an object is
        // enough.
        if (known == shapes().end()) {
            continue;
        }
        const std::string text =
            database_.run("SELECT state FROM sections WHERE account = ? AND name = ?", {userId_, name}).value_or("");
        // The server has the saves to itself. A section that it holds was checked when it was opened, or is what it
        // saved itself: only a text on disk that is not the one held is read again.
        if (const Section* held = find(name); held && held->savedText == text) {
            continue;
        }
        if (const std::optional<std::string> misfit = known->second(engine::Json::parse(text))) {
            throw SavesFailure(fmt::format("the saved section {} is damaged: {}", name, *misfit));
        }
    }
}

Account::Section* Account::find(const std::string& name) {
    const auto found = sections_.find(name);
    return found == sections_.end() ? nullptr : found->second.get();
}

// The map is changed last, so a throw leaves the account as it was. Keeping a section under a name
// already held destroys the earlier one and ends references to it.
bool Account::open(const std::string& name, std::unique_ptr<Section> section) {
    const std::optional<std::string> text =
        database_.run("SELECT state FROM sections WHERE account = ? AND name = ?", {userId_, name});
    if (text) {
        const std::optional<engine::Json> saved = engine::Json::tryParse(*text);
        if (!saved || !saved->isObject()) {
            throw SavesFailure(fmt::format("the saved section {} is damaged", name));
        }
        if (const std::optional<std::string> misfit = section->decode(*saved)) {
            throw SavesFailure(fmt::format("the saved section {} is damaged: {}", name, *misfit));
        }
    }
    section->savedText = text.value_or("");
    // A new section counts as touched: the next save writes it even if no rule edits it, and a
    // rollback drops it.
    section->touched = !text;
    section->stamp = newStamp();
    sections_[name] = std::move(section);
    return text.has_value();
}

void Account::touch(Section& section) {
    section.touched = true;
    section.stamp = newStamp();
}

// Leaves touched set, since the transaction can still fail and discardChanges must then know what
// to drop. The savedText updated here goes with the dropped section.
void Account::save() {
    for (const auto& [name, section] : sections_) {
        if (!section->touched) {
            continue;
        }
        std::string text = section->encode().dump();
        if (text != section->savedText) {
            database_.run("REPLACE INTO sections VALUES (?, ?, ?)", {userId_, name, text});
            section->savedText = std::move(text);
        }
    }
}

void Account::settle() {
    for (const auto& [name, section] : sections_) {
        section->touched = false;
    }
}

void Account::discardChanges() {
    // References to the touched sections end here. The next open reads the stored text and gives a
    // new stamp, so memos made from the undone state no longer match.
    std::erase_if(sections_, [](const auto& entry) { return entry.second->touched; });
}

void Account::erase() {
    database_.run("DELETE FROM sections WHERE account = ?", {userId_});
    sections_.clear();
    memos_.clear();
}

const std::string* Account::recall(const std::string& name, const std::vector<std::uint64_t>& stamps) const {
    const auto found = memos_.find(name);
    // The stamps must be listed in the order they were kept in. A memo kept with {4, 9} is not
    // found once an edit has turned 9 into 12. The pointer holds until the memo is replaced or the
    // account erased.
    return found != memos_.end() && found->second.stamps == stamps ? &found->second.text : nullptr;
}

void Account::remember(const std::string& name, std::vector<std::uint64_t> stamps, std::string text) {
    memos_[name] = {std::move(stamps), std::move(text)};
}

}  // namespace server
