#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace kyv {

/// One search on a thread of the searches' own, whose outcome is applied on the main thread unless it is cancelled
/// first. The threads outlive their searches: a crowd asks for several searches a frame, and starting a thread takes
/// tens of microseconds of the frame that asks.
class PathSearch {
public:
    using Outcome = std::function<void()>;
    using Work = std::function<Outcome(const std::atomic<bool>& cancelled)>;
    struct Job;

    explicit PathSearch(Work work);
    /// Cancels the search and waits for it to end, if it has begun.
    ~PathSearch();
    PathSearch(const PathSearch&) = delete;
    PathSearch& operator=(const PathSearch&) = delete;

    void cancel();
    /// How many searches have not posted their outcome yet. Any thread.
    static int running();
    /// How many threads the searches have now. Any thread.
    static int threads();

private:
    std::shared_ptr<Job> job_;
};

}  // namespace kyv
