#pragma once

#include <optional>
#include <string>
#include <vector>

namespace test {

/// Another program, found on the PATH, with both its outputs on one pipe. It is terminated with its owner.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& commandLine);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Waits for the next line. Nothing when the output has ended.
    std::optional<std::string> readLine();
    /// Waits for the end of the output.
    std::string readAll();
    /// Waits for the exit code; a signal counts as 128 and its number.
    int wait();
    void signal(int number);
    int pid() const { return pid_; }

private:
    int pid_ = 0;
    int output_ = -1;
    /// Read from the output beyond the last line given. It is read in blocks: a byte at a time, a program that writes
    /// much, such as the game with `--verbose`, would wait for the reader.
    std::string unread_;
    std::optional<int> exitCode_;
};

/// A second run of this test program, which talks to the first over a message socket.
struct TestChild {
    int pid = 0;
    /// This side's end of the socket.
    int channel = -1;
};

/// Runs this test program again for the tests that `filter` matches, with `variable` ("NAME=value") added to its
/// environment and the other end of the socket on its descriptor `channel`. With `quiet` its standard output is
/// dropped. Nothing when it cannot start.
std::optional<TestChild> startThisTestAgain(const std::string& filter, const std::string& variable, int channel,
                                            bool quiet);

}  // namespace test
