#include "server/rules/social/Neighbours.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "server/core/Game.h"
#include "server/core/Logins.h"
#include "server/rules/Profile.h"
#include "server/rules/belongings/Belongings.h"
#include "server/rules/belongings/Catalogue.h"

namespace server {
namespace {

using Neighbour = Neighbours::Neighbour;
using Heard = Neighbours::Heard;

/// Below the players' ids, which start at 10001, so that they never meet.
constexpr Neighbour kNeighbours[] = {
    {"neighbour-1", 101, "林小溪", 3, 16},
    {"neighbour-2", 102, "石大山", 5, 15},
    {"neighbour-3", 103, "花婆婆", 7, 18},
};

/// Neighbours who answer each other would talk for ever: a chain of answers stops at this length.
constexpr int kLongestChain = 8;

}  // namespace

// Friends (FriendRules.cpp)
void befriendTheAsker(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);
// Chat (TalkRules.cpp)
void answerTheLine(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);
// Teams (TeamRules.cpp)
void answerTheTeam(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);
// Parties (PartyRules.cpp)
void comeToTheParty(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);
// Mail (MailRules.cpp)
void mailAWelcome(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);

namespace {

// What the neighbours do: one function of a feature for each command that they hear, in the order of the commands.
constexpr Neighbours::Reacting kReactions[] = {
    {Command::RequestFriendCallback, befriendTheAsker},
    {Command::MessageCallback, answerTheLine},
    {Command::TeamDataCallback, answerTheTeam},
    {Command::TeamDataCallback, comeToTheParty},
    {Command::Auth, mailAWelcome},
};

std::optional<Command> commandOf(std::string_view frame) {
    constexpr std::size_t kHead = 5;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (frame.size() < kHead - 1 || !std::all_of(frame.begin(), frame.begin() + kHead - 1, digit)) {
        return std::nullopt;
    }
    return Command{std::stoi(std::string(frame.substr(0, kHead - 1)))};
}

/// What follows the command and its blank.
std::string_view payloadOf(std::string_view frame) {
    constexpr std::size_t kHead = 5;
    return frame.size() > kHead ? frame.substr(kHead) : std::string_view{};
}

// A neighbour is as far on as its table says, and whatever else it has is what a new account starts with.
void setUp(Request& request, const Neighbour& neighbour) {
    Profile& profile = request.edit<Profile>();
    profile.name = neighbour.name;
    profile.avatar = neighbour.avatar;
    const std::vector<int>& steps = catalogueOf(request).townLevels;
    const auto reached = steps.begin() + std::clamp(neighbour.townLevel - 1, 0, static_cast<int>(steps.size()));
    Town& town = request.edit<Town>();
    town.experience = std::max(town.experience, std::accumulate(steps.begin(), reached, 0));
}

}  // namespace

std::span<const Neighbour> Neighbours::all() { return kNeighbours; }

bool Neighbours::isNeighbour(int userId) {
    return std::ranges::any_of(kNeighbours, [userId](const Neighbour& known) { return known.userId == userId; });
}

Neighbours::Neighbours(Logins& logins, Game& game, bool on) : game_(game), on_(on) {
    if (!on) {
        return;
    }
    // Saves that cannot be read leave the neighbours as they are: the players' logins say why.
    try {
        for (const Neighbour& neighbour : kNeighbours) {
            logins.openPlayed(neighbour.login, neighbour.userId);
            game.act(neighbour.userId, [&neighbour](Request& request) { setUp(request, neighbour); });
        }
    } catch (const std::exception& problem) {
        engine::log::warning("server: the neighbours stay as they were: {}", problem.what());
    }
}

void Neighbours::hear(int neighbour, std::string_view frame) {
    const std::optional<Command> command = commandOf(frame);
    if (on_ && command && isNeighbour(neighbour)) {
        react({neighbour, *command, payloadOf(frame)}, 0);
    }
}

void Neighbours::greet(int userId) {
    if (!on_ || isNeighbour(userId)) {
        return;
    }
    const std::string uid = std::to_string(userId);
    for (const Neighbour& neighbour : kNeighbours) {
        react({neighbour.userId, Command::Auth, uid}, 0);
    }
}

// A reaction that fails is the neighbour's own mistake: it is logged, and the player's request stands.
void Neighbours::react(const Heard& heard, int depth) {
    if (depth >= kLongestChain) {
        return engine::log::warning("server: neighbour {} stops answering after {} frames", heard.neighbour, depth);
    }
    for (const Reacting& reacting : kReactions) {
        if (reacting.heard != heard.command) {
            continue;
        }
        std::vector<std::string> sends;
        try {
            game_.act(heard.neighbour, [&](Request& request) { reacting.reaction(request, heard, sends); });
        } catch (const std::exception& problem) {
            engine::log::warning("server: neighbour {} does not react to {}: {}", heard.neighbour,
                                 static_cast<int>(heard.command), problem.what());
            continue;
        }
        for (const std::string& frame : sends) {
            std::optional<int> userId = heard.neighbour;
            for (const std::string& answer : game_.handle(userId, frame)) {
                if (const std::optional<Command> answered = commandOf(answer)) {
                    react({heard.neighbour, *answered, payloadOf(answer)}, depth + 1);
                }
            }
        }
    }
}

}  // namespace server
