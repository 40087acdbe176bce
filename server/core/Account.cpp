#include "server/core/Account.h"

#include <fmt/format.h>

#include "server/core/Database.h"

namespace server {

// Every section is a record, which is saved as an object.
void Account::checkSaved() {
    const std::optional<std::string> damaged = database_.run(
        "SELECT name FROM sections WHERE account = ? AND NOT (json_valid(state) AND json_type(state) = 'object') "
        "ORDER BY name LIMIT 1",
        {userId_});
    if (damaged) {
        throw SavesFailure(fmt::format("the saved section {} is damaged", *damaged));
    }
}

Account::Section* Account::find(const std::string& name) {
    const auto found = sections_.find(name);
    return found == sections_.end() ? nullptr : found->second.get();
}

std::optional<engine::Json> Account::open(const std::string& name, std::unique_ptr<Section> section) {
    const std::optional<std::string> text =
        database_.run("SELECT state FROM sections WHERE account = ? AND name = ?", {userId_, name});
    std::optional<engine::Json> saved = text ? engine::Json::tryParse(*text) : std::nullopt;
    if (text && !(saved && saved->isObject())) {
        throw SavesFailure(fmt::format("the saved section {} is damaged", name));
    }
    section->savedText = text.value_or("");
    section->touched = !text;
    sections_[name] = std::move(section);
    return saved;
}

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
    std::erase_if(sections_, [](const auto& entry) { return entry.second->touched; });
}

void Account::erase() {
    database_.run("DELETE FROM sections WHERE account = ?", {userId_});
    sections_.clear();
}

}  // namespace server
