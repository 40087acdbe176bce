#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/Request.h"

namespace server {

class Game;
class Logins;

/// The sample accounts that the server plays, so that one person has others to play with. Each has a name, a
/// portrait and a small town. A neighbour hears what the rules address to its account, right after the request that
/// did so has been committed, and answers through frames of its own account, which the same rules handle as they
/// handle a player's. The server's thread uses it.
class Neighbours {
public:
    struct Neighbour {
        std::string_view login;
        int userId = 0;
        std::string_view name;
        int avatar = 0;
        int townLevel = 0;
    };

    /// A frame that a neighbour hears: one that a rule addressed to its account, or the answer to one that it sent.
    /// When a player logs in, every neighbour hears that login, as `Command::Auth` with the player's user id.
    struct Heard {
        int neighbour = 0;
        Command command{};
        std::string_view payload;
    };

    /// What a neighbour does on hearing a frame of one command. It runs as a request of the neighbour's account, whose
    /// changes are kept, and adds the frames that the neighbour sends, each as its game would send it ("0126 10001").
    using Reaction = void (*)(Request& neighbour, const Heard& heard, std::vector<std::string>& sends);
    struct Reacting {
        Command heard;
        Reaction reaction;
    };

    static std::span<const Neighbour> all();
    static bool isNeighbour(int userId);

    /// Makes the neighbours' accounts and towns when they are missing. Off, the neighbours hear nothing and have no
    /// accounts unless earlier saves hold them.
    Neighbours(Logins& logins, Game& game, bool on);

    /// Turns them on or off from now on.
    void play(bool on) { on_ = on; }
    bool playing() const { return on_; }

    /// Lets a neighbour hear a frame, and has the game handle what it sends in return. What the neighbour's own
    /// requests are answered goes back to `hear`, so a neighbour may answer those too.
    void hear(int neighbour, std::string_view frame);
    /// Every neighbour hears that the player has logged in.
    void greet(int userId);

private:
    void react(const Heard& heard, int depth);

    Game& game_;
    bool on_;
};

}  // namespace server
