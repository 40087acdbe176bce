#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kyv {

/// One search on a thread of its own, whose outcome is applied on the main thread unless it is cancelled first.
class PathSearch {
public:
    using Outcome = std::function<void()>;
    using Work = std::function<Outcome(const std::atomic<bool>& cancelled)>;

    explicit PathSearch(Work work);
    /// Cancels the search and waits for its thread.
    ~PathSearch();

    void cancel() { *cancelled_ = true; }
    /// How many searches have not posted their outcome yet. Any thread.
    static int running();

private:
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    std::thread thread_;
};

}  // namespace kyv
