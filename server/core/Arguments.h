#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

/// A request that no sound client sends. It changes nothing and is reported as a problem.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A well-formed request that the rules do not allow now. It changes nothing. A refusal that the client cannot see
/// coming, such as a reward that finds no room in the backpack, tells the player why in the game's words.
struct Refused : std::runtime_error {
    explicit Refused(const std::string& why, std::string toPlayer = {})
        : std::runtime_error(why), toPlayer(std::move(toPlayer)) {}

    /// Shown to the player as a toast; empty for nothing.
    std::string toPlayer;
};

/// Ends the request as refused.
[[noreturn]] void refuse(std::string_view why);

inline void require(bool condition, std::string_view otherwise) {
    if (!condition) {
        refuse(otherwise);
    }
}

/// The same, telling the player `toPlayer`.
inline void require(bool condition, std::string_view otherwise, std::string_view toPlayer) {
    if (!condition) {
        throw Refused(std::string(otherwise), std::string(toPlayer));
    }
}

/// Reads the fields of a request from left to right. A missing or unfit field throws `Malformed`. Read one field in
/// each statement: the order in which a call's arguments are evaluated is not defined.
class Arguments {
public:
    explicit Arguments(std::string_view text, char separator = ',')
        : whole_(text), rest_(text), separator_(separator), atEnd_(text.empty()) {}

    int integer();
    /// Both ends included.
    int integer(int low, int high);
    std::int64_t integer64();
    /// 0 or 1.
    bool flag() { return integer(0, 1) == 1; }
    /// A slot from 1 to `count`, as an index from 0.
    int slot(int count) { return integer(1, count) - 1; }
    /// One field as it stands. `Arguments(field(), ':')` reads a list within it.
    std::string_view field();
    /// All that is left, separators included; may be empty. It must be UTF-8.
    std::string_view text();
    /// All that is left, as numbers.
    std::vector<int> integers();

    bool atEnd() const { return atEnd_; }

private:
    /// Which field of what, for a message about the one that was read last.
    std::string lastField() const;

    std::string_view whole_;
    std::string_view rest_;
    char separator_;
    bool atEnd_;
    int fieldsRead_ = 0;
};

}  // namespace server
