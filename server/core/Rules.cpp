/*
 * Keeps one rule for each command and looks it up; admit is a separate step, which find does not
 * take.
 */
#include "server/core/Rules.h"

#include <fmt/format.h>

namespace server {

const Rules::Entry* Rules::find(Command command) const {
    const auto found = entries_.find(command);
    return found == entries_.end() ? nullptr : &found->second;
}

void admit(const Rules::Entry& entry, Command command, int userId, bool developerCommands) {
    if (entry.forDevelopers && !developerCommands) {
        refuse(fmt::format("developer command {} of account {} refused: the server takes none",
                           static_cast<int>(command), userId));
    }
}

void Rules::add(Command command, Entry entry) {
    // emplace leaves an existing entry alone, so the first rule stands and the second throws a
    // logic_error, not a refusal.
    if (!entries_.emplace(command, std::move(entry)).second) {
        throw std::logic_error(fmt::format("command {} has two rules", static_cast<int>(command)));
    }
}

}  // namespace server
