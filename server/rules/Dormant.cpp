#include <fmt/format.h>

#include "server/core/Rules.h"

// The client asks about every feature as it starts. Of those that the sample world lacks, an account has nothing.
namespace server {
namespace {

struct EmptyAnswer {
    Command command;
    /// "{}" stands for the request's arguments.
    std::string_view payload;
};

constexpr EmptyAnswer kEmptyAnswers[] = {
    // Townsfolk and stages
    {Command::GetStageList, "[]"},
    {Command::GetSingCardList, "[]"},
    // Treasure
    {Command::GetTreasureBoxList, "[]"},
};

}  // namespace

void addDormantRules(Rules& rules) {
    for (const EmptyAnswer& answer : kEmptyAnswers) {
        rules.on(answer.command, [&answer](Request& request) {
            const std::vector<int> arguments = request.arguments.integers();
            request.reply(fmt::format(fmt::runtime(answer.payload), fmt::join(arguments, ",")));
        });
    }
}

}  // namespace server
