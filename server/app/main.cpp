/*
 * Turns the command line into server options, runs one LocalServer until a stop signal arrives,
 * and hands its settings to other programs through private files. Control goes from main to parse,
 * which touches nothing outside its own result, and then to serve, which blocks until the end. The
 * order inside serve matters: signals are blocked before the server's thread exists, and the files
 * are written after the server is up, since they carry its settings. Failures travel as exceptions
 * to main, which prints one line and returns 1.
 */
#include <csignal>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "server/LocalServer.h"
#include "server/core/Arguments.h"
#include "server/core/Crypto.h"
#include "server/core/Disk.h"

namespace {

using engine::Json;

// Printed as an argument of "{}" and not as a format string, so braces in this text would need no
// escaping.
constexpr const char* kUsage = R"(Usage: kyv-server --data-dir DIR [options]
Serves the game on loopback until it is interrupted or terminated.

  --data-dir DIR      where the saves and the log are kept; files in DIR/bucket are served before the baked ones
  --overrides FILE    once listening, write what "kyv --overrides FILE" needs to play here
  --join-file FILE    the same for another game that logs in as an account of its own, with a made-up identity
                      for the real-name form; removed when the server stops
  --login             leave the local account's token out of that file, and print a made-up identity
  --port N            the port (default: a free one)
  --baked DIR         the baker's output (default: the one built with this program)
  --dev-commands      take developer commands, which grant anything to anyone (default: refuse them)
  --no-neighbours     leave out the three neighbours whom the server plays, or let them hear nothing
  --request-time MS   how long an HTTP request may take to arrive, and a game socket to log in (default: 10000)
  --verbose           log to the terminal too
  --help              show this text
)";
// The account whose token goes into the overrides file. The name stays the same from run to run,
// so a restart asks for the same account again.
constexpr const char* kLocalAccount = "local";

// What parse found. The server's own settings sit in options, and the rest is for serve and main.
struct CommandLine {
    server::Options options;
    std::filesystem::path overrides;
    std::filesystem::path joinFile;
    bool login = false;
    bool verbose = false;
    bool help = false;
};

// The separator '\0' makes the whole word one field, so "80,81" fails as a number and is not read
// as 80. 0 passes and asks for a free port, 65535 is the highest, and 65536 throws.
int parsePort(std::string_view text) {
    try {
        return server::Arguments(text, '\0').integer(0, 65535);
    } catch (const server::Malformed&) {
        // Malformed speaks of fields in a request, which would puzzle someone at a terminal, so
        // the message is replaced by one that quotes the word.
        throw std::invalid_argument(fmt::format("{} is no port number", text));
    }
}

// Works as parsePort does, but from 1: a time of 0 is refused. The upper end is the largest int.
std::chrono::milliseconds parseMilliseconds(std::string_view text) {
    try {
        return std::chrono::milliseconds(server::Arguments(text, '\0').integer(1, std::numeric_limits<int>::max()));
    } catch (const server::Malformed&) {
        throw std::invalid_argument(fmt::format("{} is no number of milliseconds", text));
    }
}

// Reads the words after the program's name from left to right. An option that is given twice keeps
// its last value, and an unknown word throws even when --help came before it.
CommandLine parse(std::span<char*> words) {
    CommandLine line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view name = words[i];
        // Moves the loop's own index on to the value, so that the loop does not take it for an
        // option next. For "--port 8080" at index 0, i becomes 1 here and 2 at the next round. The
        // following word is taken whatever it looks like, even if it starts with "--".
        const auto value = [&] {
            return ++i < words.size() ? words[i] : throw std::invalid_argument(fmt::format("{} needs a value", name));
        };
        if (name == "--data-dir") {
            line.options.dataFolder = value();
        } else if (name == "--overrides") {
            line.overrides = value();
        } else if (name == "--join-file") {
            line.joinFile = value();
        } else if (name == "--baked") {
            line.options.bakedFolder = value();
        } else if (name == "--port") {
            line.options.port = parsePort(value());
        } else if (name == "--dev-commands") {
            line.options.developerCommands = true;
        } else if (name == "--no-neighbours") {
            line.options.neighbours = false;
        } else if (name == "--request-time") {
            line.options.requestTime = parseMilliseconds(value());
        } else if (name == "--login") {
            line.login = true;
        } else if (name == "--verbose") {
            line.verbose = true;
        } else if (name == "--help") {
            line.help = true;
        } else {
            throw std::invalid_argument(fmt::format("there is no option {}; try --help", name));
        }
    }
    // Checked after the loop, because --data-dir may stand anywhere and --help does without it.
    if (line.options.dataFolder.empty() && !line.help) {
        throw std::invalid_argument("--data-dir is needed; try --help");
    }
    return line;
}

void say(std::string_view sentence) {
    fmt::print("{}\n", sentence);
    // Output to a pipe or a file is buffered in blocks. Without the flush, a program that reads
    // these lines could wait for the port or a login code for as long as the server runs.
    std::fflush(stdout);
}

// Runs the server on this thread's stack: leaving the function, normally or by an exception,
// destroys it and so ends its thread.
void serve(CommandLine line) {
    // Blocked before the server's thread starts, so that only the wait below hears them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&stopSignals, signal);
    }
    // A new thread inherits the mask of the one that starts it. Blocked signals stay pending, so
    // one that arrives during the start is not lost but ends the sigwait below at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::Random::seed(server::crypto::randomNumber());
    // Must be set before the options are passed to the server below. It runs on the server's
    // thread, so it should capture nothing that belongs to this one.
    line.options.sendLoginCode = [](std::string_view phone, std::string_view code) {
        say(fmt::format("Login code for {}: {}", phone, code));
    };
    server::LocalServer local(line.options);
    engine::log::open(line.options.dataFolder / "server.log");
    engine::log::setEchoToTerminal(line.verbose);

    say(fmt::format("The local server listens on 127.0.0.1:{}.", local.port()));
    if (line.login) {
        const server::Identity identity = local.madeUpIdentity();
        say("Enter any phone number; its code will appear here.");
        say(fmt::format("A made-up identity for the real-name form: {} {}", identity.name, identity.number));
    }
    // The join file comes first: the launcher and the tests take the overrides' file as the sign that both are there.
    if (!line.joinFile.empty()) {
        // No token: the other game keeps its own login, or goes through the phone login to get one.
        const server::Identity identity = local.madeUpIdentity();
        const Json join =
            Json::object({{"settings", local.clientSettings()},
                          {"credentials", Json::object()},
                          {"identity", Json::object({{"name", identity.name}, {"number", identity.number}})}});
        server::writePrivateFile(line.joinFile, join.dump());
    }
    if (!line.overrides.empty()) {
        // With --login, tokenFor is not called at all, so no account is made or given a token for
        // this file.
        const Json credentials = Json::object({{"token", line.login ? "" : local.tokenFor(kLocalAccount)}});
        const Json overrides = Json::object({{"settings", local.clientSettings()}, {"credentials", credentials}});
        server::writePrivateFile(line.overrides, overrides.dump());
    }
    int signal = 0;
    // Holds the main thread until one of the three signals is there. It is taken here like a
    // message, with no handler, so the code after it is free to do ordinary work such as removing
    // files.
    sigwait(&stopSignals, &signal);
    if (!line.joinFile.empty()) {
        // The overload with an error code does not throw, so a join file that someone has already
        // removed does not turn a normal stop into a failure.
        std::error_code ignored;
        std::filesystem::remove(line.joinFile, ignored);
    }
}

}  // namespace

int main(int count, char** words) {
    try {
        const CommandLine line = parse(std::span(words, count).subspan(1));
        // Both branches are void, which lets the conditional stand as a statement. Help leaves
        // without a server or any file.
        line.help ? fmt::print("{}", kUsage) : serve(line);
        return 0;
    } catch (const std::exception& failure) {
        // Adds the full stop itself, so the texts of exceptions that end up here are written
        // without one.
        fmt::print(stderr, "kyv-server: {}.\n", failure.what());
        return 1;
    }
}
