/*
 * Turns each incoming frame into a command and its text, and dispatches it to the login, a
 * consistency check or the command's rule. Rules run in transact, which ties the accounts in
 * memory to one database transaction and releases frames after the commit. Frames for the caller
 * are returned; those for other accounts or the game box wait in addressed_ and told_ until they
 * are taken. Exceptions steer the failures: handle notes them and decides what the client still
 * hears.
 */
#include "server/core/Game.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "server/core/Database.h"
#include "server/core/IdNumber.h"
#include "server/core/Logins.h"
#include "server/rules/Profile.h"

namespace server {
namespace {

// Four digits and a space: "0012 abc" is command 12 with the text "abc".
constexpr std::size_t kHeadSize = 5;
// Bounds the memory held by problems_ and by refusals_; later notes still reach the log.
constexpr std::size_t kNotesKept = 1000;
constexpr std::size_t kQuotedBytes = 400;
constexpr std::uint64_t kRandomStream = 0x736572766572;

std::optional<Command> commandOf(std::string_view frame) {
    // The first character that is no digit must be at index 4, so "12 abc" and "12345" both fail.
    // This also keeps stoi from throwing.
    const bool wellFormed = frame.size() >= kHeadSize && frame.find_first_not_of("0123456789") == kHeadSize - 1 &&
                            frame[kHeadSize - 1] == ' ';
    return wellFormed ? std::optional(Command{std::stoi(std::string(frame.substr(0, kHeadSize)))}) : std::nullopt;
}

void note(std::vector<std::string>& notes, std::string_view frame, std::string_view why,
          engine::log::Level level = engine::log::Level::Warning) {
    std::string line = fmt::format("\"{}\": {}", engine::utf8::firstBytes(frame, kQuotedBytes), why);
    std::ranges::replace_if(
        line, [](char c) { return c < ' '; }, ' ');
    engine::log::write(level, "server: " + line);
    if (notes.size() < kNotesKept) {
        notes.push_back(std::move(line));
    }
}

}  // namespace

Game::Game(Database& database, Logins& logins, std::filesystem::path bakedFolder, Rules rules, bool developerCommands)
    : database_(database),
      logins_(logins),
      tables_(std::move(bakedFolder)),
      rules_(std::move(rules)),
      developerCommands_(developerCommands),
      random_(engine::Random::stream(kRandomStream)) {}

Game::Frames Game::handle(std::optional<int>& userId, std::string_view frame) {
    const std::optional<Command> command = commandOf(frame);
    // What is no frame may be a garbled login, and a token never reaches the log.
    const std::string_view quoted = command && command != Command::Auth ? frame : frame.substr(0, kHeadSize);
    if (!command) {
        note(problems_, quoted, "no command");
        return {};
    }
    // SavesFailure is a runtime_error, so its handler has to stand before the general one.
    try {
        return dispatch(userId, *command, frame.substr(kHeadSize));
    } catch (const Refused& refusal) {
        note(refusals_, quoted, refusal.what());
        return refused(userId, *command, refusal);
    } catch (const SavesFailure& failure) {
        // Rolled back: what the request would have changed is not kept, and nothing claims it was.
        note(problems_, quoted, fmt::format("not done: {}", failure.what()), engine::log::Level::Error);
    } catch (const std::exception& problem) {
        note(problems_, quoted, problem.what());
    }
    // Reached after failures other than a refusal. A command whose entry does not ask for an
    // answer gets no frame.
    const Rules::Entry* entry = rules_.find(*command);
    return entry && entry->answersFailure ? Frames{makeFrame(*command, "ERROR")} : Frames{};
}

Game::Frames Game::dispatch(std::optional<int>& userId, Command command, std::string_view text) {
    // Comes before the login check, as a connection without an account must be able to send it.
    if (command == Command::Auth) {
        return logIn(userId, text);
    }
    require(userId.has_value(), "not logged in");
    if (command == Command::DevLog) {
        // Thrown so that handle notes the frame; no rule runs and no account is touched.
        throw Malformed("the client reports a fault");
    }
    if (command == Command::DevCommand) {
        return answerCheck(*userId, text);
    }
    const Rules::Entry* entry = rules_.find(command);
    if (!entry) {
        throw Malformed("unknown command");
    }
    // Stands before transact, so a request turned away here opens no transaction.
    admit(*entry, command, *userId, developerCommands_);
    return transact(*userId, command, text, [entry](Request& request) {
        if (entry->forDevelopers) {
            // Takes the leading number off, so that the rule starts at its own first field.
            request.arguments.integer64();
        }
        entry->rule(request);
        // Checked after the rule has read its fields but still inside the transaction, so a
        // surplus field undoes what the rule did.
        if (!request.arguments.atEnd()) {
            throw Malformed("too many fields");
        }
    });
}

// Every login is answered. Saves that cannot be read refuse it, rather than let the account start afresh over them.
Game::Frames Game::logIn(std::optional<int>& userId, std::string_view token) {
    // A connection that logs in again loses its old account at once, and stays logged out if the
    // new login fails.
    userId.reset();
    // Declared outside the try, so that the handler can name the account if the failure came after
    // the token was matched.
    std::optional<int> owner;
    try {
        owner = logins_.userOf(token);
        return owner ? acceptLogin(userId, *owner) : Frames{makeFrame(Command::Auth, "-1")};
    } catch (const std::exception& failure) {
        const std::string whose = owner ? fmt::format("the login of account {}", *owner) : "a login";
        note(problems_, makeFrame(Command::Auth, ""), fmt::format("{} is refused: {}", whose, failure.what()),
             engine::log::Level::Error);
        return {makeFrame(Command::Auth, "ERROR")};
    }
}

// Without a birthday the client still gets its reply and an "ERROR" for the id callback, but the
// login rules are skipped and the connection stays logged out.
Game::Frames Game::acceptLogin(std::optional<int>& userId, int owner) {
    accountOf(owner).checkSaved();
    const std::optional<int> birthday = logins_.birthday(owner);
    Frames frames = transact(owner, Command::Auth, "", [&](Request& request) {
        const std::string age = birthday ? fmt::format(",{}", idnumber::ageToday(*birthday)) : "";
        request.reply(fmt::format("{},{},{}{}", request.now, owner, request.read<Profile>().worldStart, age));
        request.push(Command::IdInfoCallback, birthday ? "OK" : "ERROR");
        if (birthday) {
            std::ranges::for_each(rules_.loginRules(), [&](const Rule& rule) { rule(request); });
        }
    });
    // Set only after transact has returned, so a login whose commit failed leaves no account on
    // the connection.
    if (birthday) {
        userId = owner;
    }
    return frames;
}

// The client's consistency checks are part of ordinary play, whatever their command is called.
Game::Frames Game::answerCheck(int userId, std::string_view text) {
    // The text holds a number, which is dropped, and then a whole inner frame whose command names
    // the check. An unreadable inner frame gives nullopt, which equals none of the three commands.
    Arguments arguments(text);
    arguments.integer64();
    const std::optional<Command> asked = commandOf(arguments.text());
    const bool isCheck =
        asked == Command::GetBackpack || asked == Command::GetCity || asked == Command::GetMakeTaskList;
    const Rules::Entry* entry = isCheck ? rules_.find(*asked) : nullptr;
    if (!entry) {
        throw Malformed("no such check");
    }
    // The rule runs directly, without admit and with empty text; the fixed list of three commands
    // limits what can be reached this way.
    Frames frames = transact(userId, *asked, "", entry->rule);
    for (std::string& frame : frames) {
        // Only the answer to the check is wrapped, its own head included. Other frames that the
        // rule sent go out unchanged.
        if (commandOf(frame) == asked) {
            frame = makeFrame(Command::DevCommand, frame);
        }
    }
    return frames;
}

// What the player is told goes first; then what the client needs to agree again, and the "ERROR" of one that waits.
Game::Frames Game::refused(const std::optional<int>& userId, Command command, const Refused& refusal) {
    Frames frames;
    if (userId && !refusal.toPlayer.empty()) {
        frames.push_back(makeFrame(Command::ClientToastCallback, refusal.toPlayer));
    }
    const Rules::Entry* entry = rules_.find(command);
    // A refusal before login has no account to run the rule for.
    if (entry && entry->afterRefusal && userId) {
        std::ranges::move(restore(*userId, command, entry->afterRefusal), std::back_inserter(frames));
    }
    if (entry && entry->answersFailure) {
        frames.push_back(makeFrame(command, "ERROR"));
    }
    return frames;
}

// Runs in a transaction of its own, the refused one being rolled back by now. It catches failures
// itself because it is called from inside a handler of handle, where the neighbouring handlers
// would not catch a second exception.
Game::Frames Game::restore(int userId, Command command, const Rule& rule) {
    try {
        return transact(userId, command, "", rule);
    } catch (const std::exception& problem) {
        note(problems_, makeFrame(command, ""), fmt::format("not told after a refusal: {}", problem.what()),
             engine::log::Level::Error);
        return {};
    }
}

// Builds the account at its first use and keeps it. Map references survive later insertions, so
// transact may hold one account while its rule loads others.
Account& Game::accountOf(int userId) { return accounts_.try_emplace(userId, database_, userId).first->second; }

bool Game::hasAccount(int userId) {
    return accounts_.contains(userId) || database_.number("SELECT id FROM accounts WHERE id = ?", {userId});
}

// An account reached from another's request is checked as a login would check it, so that its damaged saves are never
// taken for new ones.
Account* Game::findAccount(int userId) {
    // Asked first because accountOf would create an entry for any number.
    if (!hasAccount(userId)) {
        return nullptr;
    }
    const bool loaded = accounts_.contains(userId);
    Account& account = accountOf(userId);
    if (!loaded) {
        account.checkSaved();
    }
    return &account;
}

// The frames go out only once the commit has succeeded, and the other accounts that the rule reached change with the
// request's own.
Game::Frames Game::transact(int userId, Command command, std::string_view text, const Rule& rule) {
    // A rule must not lead back into transact: SQLite refuses a BEGIN inside an open transaction.
    Account& account = accountOf(userId);
    Request request(command, text, account, tables_, random_, gameBox_,
                    [this](int other) { return findAccount(other); });
    request.developerCommands = developerCommands_;
    Database::Transaction transaction(database_);
    try {
        // All saves come before the one commit, so an exception from the rule or from any save
        // leaves none of them in the database.
        rule(request);
        account.save();
        for (const auto& [id, other] : request.others()) {
            other->account().save();
        }
        transaction.commit();
    } catch (...) {
        // The database is rolled back by the transaction's destructor, but the accounts in memory
        // outlive the request and must drop their changes here. The exception goes on to the
        // caller.
        account.discardChanges();
        for (const auto& [id, other] : request.others()) {
            other->account().discardChanges();
        }
        throw;
    }
    // From here on the commit stands, so changes may be settled and frames handed out.
    account.settle();
    settleGameBox(userId, command == Command::Auth, request);
    for (const auto& [id, other] : request.others()) {
        other->account().settle();
        settleGameBox(id, false, *other);
        for (std::string& frame : other->takeFrames()) {
            addressed_.push_back({id, std::move(frame)});
        }
    }
    return request.takeFrames();
}

// Only a login enters the box, so that a request asked for an account that is not connected shows nobody.
void Game::settleGameBox(int userId, bool loggingIn, Request& request) {
    // If a connected account's request changes one that is offline, the offline account's record
    // is dropped here.
    if (std::optional<Json> shown = request.takeShown(); shown && (loggingIn || gameBox_.contains(userId))) {
        gameBox_.keep(userId, std::move(*shown));
    }
    // Tested after the record is kept, so an account that enters with this login can already tell
    // the others. Frames from an account outside the box are not queued.
    if (gameBox_.contains(userId)) {
        for (std::string& frame : request.takeTold()) {
            told_.push_back({userId, std::move(frame)});
        }
    }
}

void Game::leave(int userId) {
    // An account that never entered, or has already left, is not announced.
    if (gameBox_.contains(userId)) {
        gameBox_.leave(userId);
        told_.push_back({userId, makeFrame(Command::ExitGameboxCallback, std::to_string(userId))});
    }
}

}  // namespace server
