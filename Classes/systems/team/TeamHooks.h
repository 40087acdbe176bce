#pragma once

#include <functional>
#include <string>

namespace kyv {

/// What the team's replies ask of the team screens. The team notice pop-up fills it when the game's library is
/// loaded; while it is empty, nothing is asked. Main thread.
struct TeamHooks {
    using Answer = std::function<void()>;

    /// Opens the team notice with the question whether to come to the party of `when`, and its two answers.
    static inline void (*partyQuestion)(const std::string& when, Answer yes, Answer no) = nullptr;

    static void askAboutParty(const std::string& when, Answer yes, Answer no) {
        if (partyQuestion) {
            partyQuestion(when, std::move(yes), std::move(no));
        }
    }
};

}  // namespace kyv
