#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/scene/Node.h"
#include "foundation/Common.h"

namespace kyv {

/// Updates the registered objects on worker threads, once for each call of `run`, and then does on the main thread
/// what they have put off. It does not own the objects: one without an owner is skipped.
class ObjectPass {
public:
    explicit ObjectPass(int workerCount);
    ~ObjectPass();

    /// These take effect for the next pass. Any thread.
    void add(Node& object);
    void remove(Node& object);
    /// On a worker, keeps `action` until the pass has ended. On the main thread, runs it at once.
    void afterPass(std::function<void()> action);
    /// A resting object is passed over, without a look at its memory, until it is woken. Its registration stands;
    /// a removal forgets the state. Any thread; on a worker it takes effect once the pass has ended.
    void setResting(const Node& object, bool resting);
    /// Rests it as `setResting` does until the game's clock reaches `wakeMillis`: the first pass from then on updates
    /// it again. A later `setResting` or `restUntil` replaces the time.
    void restUntil(const Node& object, std::int64_t wakeMillis);
    bool isResting(const Node& object) const;

    /// Returns when every update, and then every action that they put off, has run. Main thread.
    void run(float dt);
    /// Main thread.
    void clear();
    /// Joins the workers; later passes do nothing. Main thread.
    void stop();

    bool contains(const Node& object) const;
    std::size_t size() const;
    /// Whether the caller is inside an object's update.
    static bool onWorker();

private:
    static constexpr std::int64_t kNever = INT64_MAX;
    struct Entry {
        const Node* key = nullptr;  ///< Null once removed.
        Weak<Node> object;
        /// Counts the rests, so that an alarm set for an earlier one is known.
        std::uint32_t rests = 0;
    };
    struct Alarm {
        std::int64_t wakeAt;
        const Node* key;
        std::uint32_t rest;
        bool operator>(const Alarm& other) const { return wakeAt > other.wakeAt; }
    };
    struct Deferred {
        std::size_t entry;
        std::function<void()> action;
    };
    /// Each on a cache line of its own.
    struct alignas(64) Worker {
        /// The entries that the worker takes first, so that each pass finds them in its cache. The others take
        /// what it has not reached when they are done with theirs.
        std::atomic<std::size_t> nextOwn = 0;
        std::size_t ownEnd = 0;
        /// Written for every entry, so apart from what the others read.
        alignas(64) std::size_t currentEntry = 0;
        std::vector<Deferred> deferred;
        std::thread thread;
    };

    void work(Worker& worker);
    void updateShare(Worker& worker);
    /// Updates the entries of `range` that nobody has taken yet. Returns how many had gone.
    std::size_t updateRange(Worker& worker, Worker& range);
    void compact();
    /// Wakes the objects whose time has come. Holds the entries' lock.
    void ringAlarms();
    void rest(const Node& object, bool resting, std::int64_t wakeAt);
    void runDeferred();

    static thread_local Worker* thisWorker_;

    /// Held for the whole of a pass, during which the workers only read the entries.
    mutable std::mutex entriesMutex_;
    std::vector<Entry> entries_;  ///< In order of registration.
    /// Beside the entries, so that the pass passes over the resting ones without reading them.
    std::vector<std::uint8_t> resting_;
    std::unordered_map<const Node*, std::size_t> indices_;
    std::atomic<std::size_t> deadEntries_ = 0;
    /// The earliest first. An alarm whose entry has since been woken, rested anew or removed is dropped when it rings.
    std::priority_queue<Alarm, std::vector<Alarm>, std::greater<>> alarms_;

    std::vector<Worker> workers_;
    std::mutex signalMutex_;
    std::condition_variable passStarted_;
    std::condition_variable passEnded_;
    std::uint64_t passNumber_ = 0;
    std::size_t busyWorkers_ = 0;
    bool stopping_ = false;
    float frameTime_ = 0;
    std::size_t chunkSize_ = 1;
};

}  // namespace kyv
