/*
 * Runs a game server inside the process, with HTTP for logins and stored files and a WebSocket for
 * play behind a single Port. Parts listens to that Port: received() gives a frame to the game,
 * sends the answers back on the same socket, and has deliver() carry what the rules addressed to
 * other accounts. The Port's callbacks and the public calls that touch changing state take one
 * mutex, while the helpers between them take none and rely on the caller holding it. ask() and
 * act() reach the same game without a socket.
 */
#include "server/LocalServer.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Gzip.h"
#include "server/core/Crypto.h"
#include "server/core/Database.h"
#include "server/core/Disk.h"
#include "server/core/Game.h"
#include "server/core/IdNumber.h"
#include "server/core/Logins.h"
#include "server/rules/social/Neighbours.h"
#include "server/web/Bucket.h"
#include "server/web/LoginApi.h"
#include "server/web/Port.h"

namespace server {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSocketPath = "/api/ws";
constexpr int kMadeUpBirthday = 19900101;
constexpr std::size_t kCompressFrom = 16 * 1024;
/// The large frames whose packing is kept: a login sends the same few each time, as long as the world stays as it was.
constexpr std::size_t kPackedKept = 8;
/// Frames addressed to other accounts may make neighbours answer, whose answers may be addressed on again.
constexpr int kDeliveryRounds = 8;

// Made on first use and then the same for the whole process, so the key the bucket was built with
// is the one clientSettings() hands out.
const std::string& storageKey() {
    static const std::string key = crypto::randomHex(32);
    return key;
}

Options prepared(Options options) {
    if (options.bakedFolder.empty()) {
        options.bakedFolder = KYV_BAKED_DIR;
    }
    // create_directories() returns true only when it has made the folder, so a folder that was
    // already there keeps its permissions.
    if (fs::create_directories(options.dataFolder)) {
        fs::permissions(options.dataFolder, fs::perms::owner_all);
    }
    return options;
}

/// An answer that takes the login's token: its account is known, though it may still owe its identity, which the
/// player gives in the real-name form while the socket waits.
bool takesTheLogin(const std::string& frame) {
    const std::string head = makeFrame(Command::Auth, "");
    // A digit right after the head marks a token that was taken. An answer that ends with the
    // head, or goes on with a character such as a minus, does not count.
    return frame.starts_with(head) && frame.size() > head.size() && std::isdigit(frame[head.size()]);
}

}  // namespace

struct LocalServer::Parts final : Port::Listener {
    struct Socket {
        // Empty until game.handle() fills it in at the login, and emptied again when another
        // connection takes the account over.
        std::optional<int> userId;
        /// Its account has been logged in on another connection.
        bool replaced = false;
        /// Its token has been taken once, and it may idle from then on.
        bool admitted = false;
        std::uint64_t handled = 0;
        std::uint64_t sent = 0;
    };

    explicit Parts(Options given)
        : options(prepared(std::move(given))),
          database(options.dataFolder / "saves.db"),
          logins(database),
          game(database, logins, options.bakedFolder, allRules(), options.developerCommands),
          neighbours(logins, game, options.neighbours),
          bucket(options.bakedFolder / "bucket", options.dataFolder / "bucket", options.bakedFolder / "package",
                 storageKey()),
          port(options.port, kSocketPath, options.requestTime, *this) {}

    HttpReply serve(const HttpRequest& request) override {
        const std::scoped_lock lock(mutex);
        // Used when the options name no sender: the code is kept for lastLoginCode(), and a newer
        // one for the same phone replaces it.
        const CodeSender keepCode = [this](std::string_view phone, std::string_view code) {
            keptCodes[std::string(phone)] = code;
        };
        try {
            return request.path.starts_with(kApiPath)
                       ? serveLoginApi(request, logins, options.sendLoginCode ? options.sendLoginCode : keepCode)
                       : bucket.serve(request);
        } catch (const std::exception& fault) {
            // The exception ends here, so the Port gets a Fault reply for this request instead of
            // an exception.
            engine::log::error("server: {}", fault.what());
            return {Status::Fault};
        }
    }

    void opened(Port::SocketId id) override {
        const std::scoped_lock lock(mutex);
        sockets[id] = {};
    }

    void closed(Port::SocketId id) override {
        const std::scoped_lock lock(mutex);
        if (const auto found = sockets.find(id); found != sockets.end()) {
            leave(found->second);
            sockets.erase(found);
        }
        // Leaving may have addressed frames to other accounts. The closed socket is out of the map
        // by now, so none of them is sent to it.
        deliver();
    }

    void received(Port::SocketId id, std::string_view frame) override {
        const std::scoped_lock lock(mutex);
        const auto found = sockets.find(id);
        if (found == sockets.end()) {
            return;
        }
        // The observer comes before the game: when it returns true, the connection is dropped and
        // the frame is not handled.
        if (observer && observer(frame)) {
            return dropIf([id](Port::SocketId other, const Socket&) { return other == id; });
        }
        Socket& socket = found->second;
        // Noted before handle(), which may fill in the account. Afterwards the two states tell the
        // frame that logged in from those that follow.
        const bool loggedIn = socket.userId.has_value();
        if (socket.replaced) {
            // It has been told that its account is played elsewhere, and should have gone.
            return dropIf([id](Port::SocketId other, const Socket&) { return other == id; });
        }
        const Game::Frames answers = game.handle(socket.userId, frame);
        const bool known = socket.userId || std::ranges::any_of(answers, takesTheLogin);
        send(id, socket, answers);
        ++socket.handled;
        // known is tested first, so frames before the login leave the mark alone. exchange()
        // returns the old value, so admit() is called once for a socket however many frames
        // follow.
        if (known && !std::exchange(socket.admitted, true)) {
            port.admit(id);
        }
        // This must come before deliver(), or frames addressed to the account would also go to the
        // connection that is being replaced.
        if (socket.userId) {
            yieldToLatestLogin(id, *socket.userId);
        }
        // Set only by the frame that logged in: a socket that goes from no account to 7 gives 7,
        // and one that was already 7 gives nothing.
        const std::optional<int> entered = loggedIn ? std::nullopt : socket.userId;
        deliver();
        // The greeting waits until the login's own answers and deliveries are out. The second
        // deliver() then sends what the greeting has caused.
        if (entered) {
            neighbours.greet(*entered);
            deliver();
        }
    }

    // A replaced connection has already handed its account on.
    void leave(const Socket& socket) {
        if (socket.userId) {
            game.leave(*socket.userId);
        }
    }

    // What rules addressed to other accounts goes to their connections, and a neighbour hears what is addressed to it.
    void deliver() {
        // Answers that neighbours give in one round are taken in the next. After the eighth the
        // loop stops even if more keep coming, and what is still addressed stays with the game
        // until a later call.
        for (int round = 0; round < kDeliveryRounds; ++round) {
            const std::vector<Game::Addressed> addressed = game.takeAddressed();
            if (addressed.empty()) {
                break;
            }
            for (const Game::Addressed& frame : addressed) {
                sendTo(frame.to, {frame.frame});
                neighbours.hear(frame.to, frame.frame);
            }
        }
        // Comes after the rounds, so that what they caused to be told goes out in the same call.
        tellGameBox();
    }

    // With no open connection for the account, the frames go nowhere and are not kept. A socket
    // without a login is passed over, since an empty optional equals no number.
    void sendTo(int userId, const Game::Frames& frames) {
        for (auto& [id, socket] : sockets) {
            if (socket.userId == userId) {
                send(id, socket, frames);
            }
        }
    }

    void tellGameBox() {
        for (const GameBox::Told& told : game.takeTold()) {
            for (auto& [id, socket] : sockets) {
                // The first test is needed because an empty optional also differs from the
                // sender's number, and sockets without a login would otherwise be told too.
                if (socket.userId && *socket.userId != told.from) {
                    send(id, socket, {told.frame});
                }
            }
        }
    }

    // A client predicts the state of its account, so only the latest login may go on playing. The others are told why
    // before they go, so that they do not log in again and take the account back: they close the connection
    // themselves, and one that goes on talking is cut off.
    void yieldToLatestLogin(Port::SocketId latest, int userId) {
        for (auto& [id, other] : sockets) {
            if (id != latest && other.userId == userId) {
                engine::log::info("server: account {} has logged in on another connection", userId);
                // The game is not told of a leave, since the account plays on through the latest
                // socket. With the number gone, closing this one later does not make the account
                // leave either.
                other.userId.reset();
                other.replaced = true;
                send(id, other, {makeFrame(Command::LoggedInElsewhere, "")});
            }
        }
    }

    void send(Port::SocketId id, Socket& socket, const Game::Frames& frames) {
        for (const std::string& frame : frames) {
            // A frame of 16384 bytes goes out as gzip and one of 16383 as it is; the flag passed
            // to the port says which.
            const bool large = frame.size() >= kCompressFrom;
            port.send(id, large ? packed(frame) : frame, large);
            ++socket.sent;
        }
    }

    // Looks a frame up by its whole text and compresses it only when it is not found. A hit moves
    // to the front, so with eight kept, a new frame pushes out the one unused for longest. The
    // reference points into the list: moving an entry leaves it valid, but dropping the entry ends
    // it, so it is to be used before the next call.
    const std::string& packed(const std::string& frame) {
        const auto known = std::ranges::find(packings, frame, &std::pair<std::string, std::string>::first);
        if (known != packings.end()) {
            packings.splice(packings.begin(), packings, known);
            return known->second;
        }
        if (packings.size() == kPackedKept) {
            packings.pop_back();
        }
        return packings.emplace_front(frame, engine::gzip::compress(frame)).second;
    }

    // Erasing ends the current iterator, so the loop goes on from the one erase() returns.
    // Deliveries wait until the loop is done and reach only the sockets that remain. A caller's
    // reference to a dropped socket is dead afterwards, which is why received() returns straight
    // away.
    void dropIf(const std::function<bool(Port::SocketId, const Socket&)>& condition) {
        for (auto socket = sockets.begin(); socket != sockets.end();) {
            if (condition(socket->first, socket->second)) {
                port.drop(socket->first);
                leave(socket->second);
                socket = sockets.erase(socket);
            } else {
                ++socket;
            }
        }
        deliver();
    }

    std::mutex mutex;
    const Options options;
    Database database;
    Logins logins;
    Game game;
    Neighbours neighbours;
    Bucket bucket;
    std::map<Port::SocketId, Socket> sockets;
    // The transparent comparison lets lastLoginCode() search with a string_view without making a
    // string.
    std::map<std::string, std::string, std::less<>> keptCodes;
    /// Large frames sent lately, each with its gzip, the latest first.
    std::list<std::pair<std::string, std::string>> packings;
    Observer observer;
    Port port;  // Last, since its thread uses all the rest.
};

LocalServer::LocalServer(Options options) : parts_(std::make_unique<Parts>(std::move(options))) {}

// Defined here, where Parts is a complete type, as the unique_ptr needs to delete it.
LocalServer::~LocalServer() = default;

int LocalServer::port() const { return parts_->port.number(); }

Json LocalServer::clientSettings() const {
    const std::string host = fmt::format("127.0.0.1:{}", port());
    return Json::object({{"server", fmt::format("ws://{}{}", host, kSocketPath)},
                         {"postserver", fmt::format("http://{}{}", host, kApiPath)},
                         {"storage", "http://" + host},
                         {"storage_operator", Bucket::kOperator},
                         {"storage_key", storageKey()}});
}

// Sets the made-up birthday on each call, so one given through setBirthday() has to be set after
// the token is issued.
std::string LocalServer::tokenFor(std::string_view account) {
    const std::scoped_lock lock(parts_->mutex);
    const int userId = parts_->logins.open(account);
    parts_->logins.setBirthday(userId, kMadeUpBirthday);
    return parts_->logins.issueToken(userId);
}

void LocalServer::setBirthday(std::string_view account, int birthday) {
    const std::scoped_lock lock(parts_->mutex);
    parts_->logins.setBirthday(parts_->logins.open(account), birthday);
}

void LocalServer::revokeTokens(std::string_view account) {
    const std::scoped_lock lock(parts_->mutex);
    parts_->logins.revokeTokens(parts_->logins.open(account));
}

// Gives an empty string for a phone without a kept code, which is also the case when the options
// bring their own sender.
std::string LocalServer::lastLoginCode(std::string_view phone) const {
    const std::scoped_lock lock(parts_->mutex);
    const auto found = parts_->keptCodes.find(phone);
    return found == parts_->keptCodes.end() ? "" : found->second;
}

Identity LocalServer::madeUpIdentity() const {
    const Json regions = Json::parse(readFile(parts_->options.bakedFolder / "package/areas.json").value_or(""));
    // The region's code is filled up with zeros on the right to six digits, then come the birthday
    // and three zeros. A code of 11 gives 11000019900101000, which completed() takes from there.
    return {"田小禾", idnumber::completed(fmt::format("{:0<6}{}000", regions[0]["code"].asString(), kMadeUpBirthday))};
}

// Plays one frame as the account. The answers are returned to the caller and not sent to the
// account's connections, while frames addressed to others go out as usual.
std::vector<std::string> LocalServer::ask(std::string_view account, std::string_view frame) {
    const std::scoped_lock lock(parts_->mutex);
    std::optional<int> userId = parts_->logins.open(account);
    Game::Frames frames = parts_->game.handle(userId, frame);
    parts_->deliver();
    return frames;
}

// Unlike ask(), this sends the rule's frames to the account's own connection, before those
// addressed to others.
void LocalServer::act(std::string_view account, const std::function<void(Request&)>& rule) {
    const std::scoped_lock lock(parts_->mutex);
    const int userId = parts_->logins.open(account);
    parts_->sendTo(userId, parts_->game.act(userId, rule));
    parts_->deliver();
}

void LocalServer::playNeighbours(bool on) {
    const std::scoped_lock lock(parts_->mutex);
    parts_->neighbours.play(on);
}

Json LocalServer::savedState(std::string_view account) {
    const std::scoped_lock lock(parts_->mutex);
    // For an unknown login the inner SELECT is null, which matches no section, and grouping no
    // rows gives an empty object.
    const std::optional<std::string> saved = parts_->database.run(
        "SELECT json_group_object(name, state) FROM (SELECT name, state FROM sections WHERE account = "
        "(SELECT id FROM accounts WHERE login = ?) ORDER BY name)",
        {account});
    return Json::parse(saved.value_or("{}"));
}

void LocalServer::publish(std::string_view name, std::string_view bytes) {
    const std::scoped_lock lock(parts_->mutex);
    parts_->bucket.publish(name, bytes);
}

std::vector<std::string> LocalServer::takeDownloads() {
    const std::scoped_lock lock(parts_->mutex);
    return parts_->bucket.takeDownloads();
}

// Adds up the open sockets only. The counts go when a socket is erased, so the sums can fall: with
// 3 and 5 frames handled they give 8, and 5 once the first has closed.
LocalServer::Traffic LocalServer::traffic() const {
    const std::scoped_lock lock(parts_->mutex);
    Traffic sum;
    for (const auto& [id, socket] : parts_->sockets) {
        ++sum.sockets;
        sum.handled += socket.handled;
        sum.sent += socket.sent;
    }
    return sum;
}

std::vector<std::string> LocalServer::problems() const {
    const std::scoped_lock lock(parts_->mutex);
    return parts_->game.problems();
}

std::vector<std::string> LocalServer::refusals() const {
    const std::scoped_lock lock(parts_->mutex);
    return parts_->game.refusals();
}

// An empty observer ends the watching, since received() tests it before the call.
void LocalServer::observeRequests(Observer observer) {
    const std::scoped_lock lock(parts_->mutex);
    parts_->observer = std::move(observer);
}

// Each logged-in account also leaves the game, as it does when a client closes the connection.
void LocalServer::dropConnections() {
    const std::scoped_lock lock(parts_->mutex);
    parts_->dropIf([](Port::SocketId, const Parts::Socket&) { return true; });
}

}  // namespace server
