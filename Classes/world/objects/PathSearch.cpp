#include "world/objects/PathSearch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Lasting.h"
#include "engine/scene/Scheduler.h"

namespace kyv {

struct PathSearch::Job {
    enum class State { Queued, Running, Ended };

    Work work;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    State state = State::Queued;  ///< Under the threads' lock.
};

namespace {

std::atomic<int> searchesUnderWay = 0;

/// Runs the searches, each on the first thread that is free. A thread is added when every one is busy, so that
/// searches run side by side as they did with a thread each, up to one for each processor; past that they wait
/// their turn.
class SearchThreads {
public:
    using Job = PathSearch::Job;

    void start(std::shared_ptr<Job> job) {
        // The threads post to the scheduler, so they must be joined before its queue goes.
        [[maybe_unused]] static const int joinsAtExit =
            (engine::scheduler::hasPosted(), std::atexit([] { engine::lasting<SearchThreads>().stop(); }));
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                job->state = Job::State::Ended;
                --searchesUnderWay;
                return;
            }
            queue_.push_back(std::move(job));
            if (queue_.size() > free_ && threads_.size() < mostThreads()) {
                ++free_;
                threads_.emplace_back([this] { serve(); });
            }
        }
        queued_.notify_one();
    }

    /// Takes a search that has not begun out of the queue, and waits for one that has to end.
    void finish(Job& job) {
        std::unique_lock lock(mutex_);
        if (job.state == Job::State::Queued) {
            std::erase_if(queue_, [&](const std::shared_ptr<Job>& queued) { return queued.get() == &job; });
            job.state = Job::State::Ended;
            --searchesUnderWay;
            return;
        }
        ended_.wait(lock, [&] { return job.state == Job::State::Ended; });
    }

    int threads() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }

private:
    static std::size_t mostThreads() {
        // Asking the system reads a file each time, and a crowd starts several searches a frame.
        static const std::size_t most = std::max(2U, std::thread::hardware_concurrency());
        return most;
    }

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            const std::shared_ptr<Job> job = std::move(queue_.front());
            queue_.pop_front();
            job->state = Job::State::Running;
            --free_;
            lock.unlock();
            run(*job);
            lock.lock();
            ++free_;
            job->state = Job::State::Ended;
            ended_.notify_all();
        }
    }

    static void run(Job& job) {
        const std::shared_ptr<std::atomic<bool>>& cancelled = job.cancelled;
        PathSearch::Outcome outcome = std::exchange(job.work, nullptr)(*cancelled);
        if (outcome && !*cancelled) {
            engine::scheduler::post([outcome = std::move(outcome), cancelled] {
                if (!*cancelled) {
                    outcome();
                }
            });
        }
        --searchesUnderWay;
    }

    /// At exit: the searches that run end, and those that wait never start.
    void stop() {
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            for (const std::shared_ptr<Job>& job : queue_) {
                job->state = Job::State::Ended;
                --searchesUnderWay;
            }
            queue_.clear();
            threads = std::exchange(threads_, {});
        }
        queued_.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable ended_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::thread> threads_;
    /// Threads that run no search.
    std::size_t free_ = 0;
    bool stopping_ = false;
};

}  // namespace

PathSearch::PathSearch(Work work) : job_(std::make_shared<Job>()) {
    job_->work = std::move(work);
    ++searchesUnderWay;
    engine::lasting<SearchThreads>().start(job_);
}

PathSearch::~PathSearch() {
    cancel();
    engine::lasting<SearchThreads>().finish(*job_);
}

void PathSearch::cancel() { *job_->cancelled = true; }

int PathSearch::running() { return searchesUnderWay; }

int PathSearch::threads() { return engine::lasting<SearchThreads>().threads(); }

}  // namespace kyv
