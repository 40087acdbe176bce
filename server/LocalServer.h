#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"
#include "server/web/Http.h"

namespace server {

class Request;

struct Options {
    /// Holds the saves, and in bucket/ what has been published over the baked files.
    std::filesystem::path dataFolder;
    /// The baker's output. Empty: the one built with this program.
    std::filesystem::path bakedFolder;
    /// 0 takes a free one.
    int port = 0;
    /// Off, developer commands are refused as any player could send them.
    bool developerCommands = false;
    /// The sample accounts that the server plays itself (rules/social/Neighbours.h).
    bool neighbours = true;
    /// How long an HTTP request may take to arrive, and a game socket to log in.
    std::chrono::milliseconds requestTime = kRequestTime;
    /// Delivers a login code, on the server's thread. Unset, `lastLoginCode` has it.
    std::function<void(std::string_view phone, std::string_view code)> sendLoginCode;
};

struct Identity {
    std::string name;
    std::string number;
};

/// The storage bucket, the login API and the game's socket on one loopback port, served by a thread of its own from
/// construction to destruction. Any thread may call it. The storage key is the same for all servers of a process.
class LocalServer {
public:
    /// Sums over the sockets that are open now.
    struct Traffic {
        int sockets = 0;
        std::uint64_t handled = 0;
        /// Counted together with the request that caused them.
        std::uint64_t sent = 0;
    };
    /// Sees each frame before its rule, on the server's thread, and must not call the server. True drops the
    /// connection instead.
    using Observer = std::function<bool(std::string_view frame)>;

    /// Throws when the port or the saves cannot be opened.
    explicit LocalServer(Options options);
    ~LocalServer();

    int port() const;
    /// The client's settings for this server, as an object of texts.
    engine::Json clientSettings() const;

    /// A new token of the account with this phone number or name, which is made when missing, with its identity done.
    std::string tokenFor(std::string_view account);
    void revokeTokens(std::string_view account);
    /// Gives the account the identity of someone born on that day, as yyyymmdd.
    void setBirthday(std::string_view account, int birthday);
    std::string lastLoginCode(std::string_view phone) const;
    /// Nobody's identity, which the real-name form accepts.
    Identity madeUpIdentity() const;

    /// The neighbours hear nothing from now on, or again.
    void playNeighbours(bool on);

    /// Handles a frame as if the account had sent it, and returns the answers instead of sending them.
    std::vector<std::string> ask(std::string_view account, std::string_view frame);
    /// Runs a rule for the account, to read or arrange its state. What it pushes goes to the account's socket.
    void act(std::string_view account, const std::function<void(Request&)>& rule);
    /// What the saves hold for the account, as they would be read after a restart: an object of each section's name
    /// and its saved text, by name. Empty for an unknown account.
    engine::Json savedState(std::string_view account);

    /// Puts a file such as "items.json" or "zip/patch1.zip" into the bucket, with a version above its last.
    void publish(std::string_view name, std::string_view bytes);
    /// The names of the bucket's files that were served since the last call; the listing is "".
    std::vector<std::string> takeDownloads();

    Traffic traffic() const;
    /// Unknown and malformed requests, faults of rules, and the client's own reports.
    std::vector<std::string> problems() const;
    /// Well-formed requests that the rules did not allow.
    std::vector<std::string> refusals() const;
    void observeRequests(Observer observer);
    /// Cuts every socket without a closing handshake.
    void dropConnections();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace server
