/*
 * Starts other programs for the tests and holds the near end of their output or socket.
 * ChildProcess collects both outputs on one pipe, hands them out by line, and remembers the exit
 * code once the child is reaped. startThisTestAgain runs this same program with a socket between
 * the two runs, and leaves the clean-up to its caller.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <system_error>

namespace test {

// The command line must not be empty, since its first word names the program.
ChildProcess::ChildProcess(const std::vector<std::string>& commandLine) {
    std::vector<char*> arguments;
    for (const std::string& argument : commandLine) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    int ends[2] = {};
    // Close-on-exec keeps the pipe's own ends out of the child; the copies made by dup2 lose the
    // flag and stay open there.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    const int error = posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Were this end kept open here, reading would never meet the end of the output.
    close(ends[1]);
    output_ = ends[0];
    if (error != 0) {
        // No destructor runs for an object whose constructor throws.
        close(output_);
        throw std::system_error(error, std::generic_category(), commandLine[0]);
    }
}

ChildProcess::~ChildProcess() {
    signal(SIGTERM);
    // Waits without a limit, so a child that ignores SIGTERM holds up its owner.
    wait();
    close(output_);
}

std::optional<std::string> ChildProcess::readLine() {
    char block[4096];
    for (std::size_t searched = 0;;) {
        if (const std::size_t end = unread_.find('\n', searched); end != std::string::npos) {
            std::string line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            return line;
        }
        // The next search starts at the new bytes, so a long line is not searched again from its
        // start with each block.
        searched = unread_.size();
        const ssize_t count = read(output_, block, sizeof block);
        if (count <= 0) {
            break;
        }
        unread_.append(block, static_cast<std::size_t>(count));
    }
    // A last line without a newline is still given, once; the call after it returns nothing.
    return unread_.empty() ? std::nullopt : std::optional(std::exchange(unread_, {}));
}

std::string ChildProcess::readAll() {
    std::string all;
    while (const std::optional<std::string> line = readLine()) {
        all += *line + '\n';
    }
    return all;
}

int ChildProcess::wait() {
    // A child can be reaped only once, so later calls use the stored code. Ended by SIGTERM,
    // number 15, it gives 143.
    if (int status = 0; !exitCode_) {
        waitpid(pid_, &status, 0);
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return *exitCode_;
}

void ChildProcess::signal(int number) {
    // Once the child is reaped, its number may belong to another process.
    if (!exitCode_) {
        kill(pid_, number);
    }
}

std::optional<TestChild> startThisTestAgain(const std::string& filter, const std::string& variable, int channel,
                                            bool quiet) {
    std::string program = std::filesystem::read_symlink("/proc/self/exe");
    std::string filterArgument = "--gtest_filter=" + filter;
    std::string setting = variable;
    char* arguments[] = {program.data(), filterArgument.data(), nullptr};
    // Placed first, so that a search from the front finds it before an inherited variable of the
    // same name.
    std::vector<char*> environment = {setting.data()};
    for (char** entry = environ; *entry; ++entry) {
        environment.push_back(*entry);
    }
    environment.push_back(nullptr);

    int ends[2] = {};
    // SOCK_SEQPACKET keeps the bounds of each message, so one send is one receive.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], channel);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        return std::nullopt;
    }
    // The caller has to reap the process and close the channel, since TestChild does neither.
    return TestChild{child, ends[0]};
}

}  // namespace test
