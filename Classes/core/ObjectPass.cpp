/*
 * Updates the registered objects in parallel, one pass for each call of run(). run() divides the
 * entries among the worker threads, waits until they finish and then carries out deferred actions
 * on its own thread. It holds entriesMutex_ for the whole pass, so add, remove and the resting
 * calls put themselves off when made from a worker, which would otherwise wait for a lock that is
 * waiting for it. entries_ and resting_ share their indices, and indices_ leads from an object's
 * address to its index, so the three must change together.
 */
#include "core/ObjectPass.h"

#include "foundation/Utilities.h"

namespace kyv {
namespace {

// Chunks keep the counters of the thirds cold, and stay small enough that a few slow objects hold nobody up.
constexpr std::size_t kChunksPerWorker = 16;
constexpr std::size_t kLargestChunk = 128;
// The walk asks for the memory of the objects this far ahead, so that it arrives while the nearer ones update.
constexpr std::size_t kLookAhead = 8;

}  // namespace

// Set by each worker thread for itself in work() and null on other threads, which is how
// onWorker() tells them apart.
thread_local ObjectPass::Worker* ObjectPass::thisWorker_ = nullptr;

// The vector gets its full size before the first thread starts, because the threads keep
// references into it.
ObjectPass::ObjectPass(int workerCount) : workers_(static_cast<std::size_t>(workerCount)) {
    for (Worker& worker : workers_) {
        worker.thread = std::thread([this, &worker] { work(worker); });
    }
}

ObjectPass::~ObjectPass() { stop(); }

// The flag is set under the mutex so that no worker can miss it between testing and falling
// asleep. A second call finds no workers left, and run() then returns at once.
void ObjectPass::stop() {
    {
        const std::lock_guard lock(signalMutex_);
        stopping_ = true;
    }
    passStarted_.notify_all();
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    workers_.clear();
}

bool ObjectPass::onWorker() { return thisWorker_ != nullptr; }

// Each worker writes only to its own list, so no lock is needed. The entry index is kept to put
// the actions in order later.
void ObjectPass::afterPass(std::function<void()> action) {
    if (onWorker()) {
        thisWorker_->deferred.push_back({thisWorker_->currentEntry, std::move(action)});
    } else {
        action();
    }
}

// Adding a live object twice does nothing. From a worker only a reference is kept, so the object
// must live until the pass has ended.
void ObjectPass::add(Node& object) {
    if (onWorker()) {
        return afterPass([this, &object] { add(object); });
    }
    const std::lock_guard lock(entriesMutex_);
    const auto [index, isNew] = indices_.try_emplace(&object, entries_.size());
    if (!isNew) {
        Entry& known = entries_[index->second];
        if (!known.object.gone()) {
            return;
        }
        // A destroyed object had this address.
        known.key = nullptr;
        // The address now leads to the new entry at the end, and the old one stays as a dead slot
        // until compact().
        index->second = entries_.size();
    }
    entries_.push_back({&object, &object});
    resting_.push_back(0);
}

void ObjectPass::remove(Node& object) {
    if (onWorker()) {
        return afterPass([this, &object] { remove(object); });
    }
    const std::lock_guard lock(entriesMutex_);
    if (const auto index = indices_.extract(&object)) {
        // The slot is emptied, not erased, so the other objects keep their indices.
        entries_[index.mapped()] = {};
        // A resting slot is skipped by updateRange and would not be counted as dead.
        resting_[index.mapped()] = 0;
    }
}

void ObjectPass::setResting(const Node& object, bool resting) { rest(object, resting, kNever); }

void ObjectPass::restUntil(const Node& object, std::int64_t wakeMillis) { rest(object, true, wakeMillis); }

// Each call raises the entry's count, which makes earlier alarms stale. If an object rests until
// 1000 and then until 5000, the first alarm carries an older count and is ignored. Unregistered
// objects are passed over.
void ObjectPass::rest(const Node& object, bool resting, std::int64_t wakeAt) {
    if (onWorker()) {
        return afterPass([this, &object, resting, wakeAt] { rest(object, resting, wakeAt); });
    }
    const std::lock_guard lock(entriesMutex_);
    if (const auto index = indices_.find(&object); index != indices_.end()) {
        Entry& entry = entries_[index->second];
        resting_[index->second] = resting ? 1 : 0;
        ++entry.rests;
        if (resting && wakeAt != kNever) {
            alarms_.push({wakeAt, &object, entry.rests});
        }
    }
}

// Needs entriesMutex_ held, as run() does.
void ObjectPass::ringAlarms() {
    if (alarms_.empty()) {
        return;
    }
    const std::int64_t now = currentTimeMillis();
    while (!alarms_.empty() && alarms_.top().wakeAt <= now) {
        const Alarm alarm = alarms_.top();
        alarms_.pop();
        // The object may have been removed since the alarm was set, so it is looked up again by
        // its address.
        if (const auto index = indices_.find(alarm.key); index != indices_.end()) {
            if (entries_[index->second].rests == alarm.rest) {
                resting_[index->second] = 0;
            }
        }
    }
}

// Takes the lock that run() holds during a pass and does not defer itself, so it must not be
// called from a worker; the same goes for clear(), contains() and size(). An unknown object counts
// as not resting.
bool ObjectPass::isResting(const Node& object) const {
    const std::lock_guard lock(entriesMutex_);
    const auto index = indices_.find(&object);
    return index != indices_.end() && resting_[index->second] != 0;
}

void ObjectPass::clear() {
    const std::lock_guard lock(entriesMutex_);
    entries_.clear();
    resting_.clear();
    indices_.clear();
    alarms_ = {};
}

bool ObjectPass::contains(const Node& object) const {
    const std::lock_guard lock(entriesMutex_);
    const auto index = indices_.find(&object);
    return index != indices_.end() && entries_[index->second].object;
}

// Counts only live objects, so it can be less than the number of slots.
std::size_t ObjectPass::size() const {
    const std::lock_guard lock(entriesMutex_);
    return static_cast<std::size_t>(std::ranges::count_if(entries_, [](const Entry& entry) { return entry.object; }));
}

void ObjectPass::run(float dt) {
    {
        const std::lock_guard entriesLock(entriesMutex_);
        // The divisions below need at least one worker.
        if (entries_.empty() || workers_.empty()) {
            return;
        }
        ringAlarms();
        std::unique_lock lock(signalMutex_);
        frameTime_ = dt;
        // With 4 workers, 1000 entries give chunks of 1000 / 64 = 15, and 10000 would give 156,
        // which is cut to 128.
        chunkSize_ = std::clamp<std::size_t>(entries_.size() / (workers_.size() * kChunksPerWorker), 1, kLargestChunk);
        // The shares join without gaps: 10 entries among 4 workers are split at 0, 2, 5, 7 and 10.
        for (std::size_t index = 0; index < workers_.size(); ++index) {
            workers_[index].nextOwn = entries_.size() * index / workers_.size();
            workers_[index].ownEnd = entries_.size() * (index + 1) / workers_.size();
        }
        deadEntries_ = 0;
        busyWorkers_ = workers_.size();
        ++passNumber_;
        passStarted_.notify_all();
        // Waiting releases signalMutex_, and only then can the workers wake and read the values
        // set above.
        passEnded_.wait(lock, [this] { return busyWorkers_ == 0; });

        // Moving entries is put off until more than a quarter are dead: of 100, 25 are left and 26
        // are cleared out.
        if (deadEntries_ > entries_.size() / 4) {
            compact();
        }
    }
    // Both locks are released by now, as deferred actions such as add() take entriesMutex_
    // themselves.
    runDeferred();
}

void ObjectPass::work(Worker& worker) {
    thisWorker_ = &worker;
    std::unique_lock lock(signalMutex_);
    // The last pass served is remembered, so a worker neither repeats a pass nor takes a stray
    // wake-up for a new one. It cannot miss one either, since run() waits for each worker before
    // it ends.
    for (std::uint64_t served = 0;; served = passNumber_) {
        passStarted_.wait(lock, [&] { return stopping_ || passNumber_ != served; });
        if (stopping_) {
            return;
        }
        lock.unlock();
        updateShare(worker);
        lock.lock();
        if (--busyWorkers_ == 0) {
            passEnded_.notify_one();
        }
    }
}

// Starts with the worker's own share and then helps with the others in turn: worker 2 of 4 takes
// shares 2, 3, 0 and 1.
void ObjectPass::updateShare(Worker& worker) {
    const std::size_t own = static_cast<std::size_t>(&worker - workers_.data());
    std::size_t dead = 0;
    for (std::size_t step = 0; step < workers_.size(); ++step) {
        dead += updateRange(worker, workers_[(own + step) % workers_.size()]);
    }
    deadEntries_ += dead;
}

// The atomic add gives each chunk to exactly one worker, so no entry is updated twice. Relaxed
// order is enough, because the shares and entries were already made visible through signalMutex_.
// The counter may run past the end, which only means that the share is used up.
std::size_t ObjectPass::updateRange(Worker& worker, Worker& range) {
    std::size_t dead = 0;
    const auto prefetch = [this](std::size_t index) {
        if (resting_[index] == 0) {
            entries_[index].object.prefetch();
        }
    };
    for (std::size_t first = 0;
         (first = range.nextOwn.fetch_add(chunkSize_, std::memory_order_relaxed)) < range.ownEnd;) {
        const std::size_t end = std::min(first + chunkSize_, range.ownEnd);
        for (std::size_t ahead = first; ahead < std::min(first + kLookAhead, end); ++ahead) {
            prefetch(ahead);
        }
        // The loop counts in the worker itself so that afterPass() can see which entry is being
        // updated.
        for (worker.currentEntry = first; worker.currentEntry < end; ++worker.currentEntry) {
            if (const std::size_t ahead = worker.currentEntry + kLookAhead; ahead < end) {
                prefetch(ahead);
            }
            if (resting_[worker.currentEntry] != 0) {
                continue;
            }
            if (Node* object = entries_[worker.currentEntry].object) {
                object->update(frameTime_);
            } else {
                ++dead;
            }
        }
    }
    return dead;
}

// Moves the live entries forward in their old order, together with their resting flags, and
// rebuilds the index from their addresses. It may run only between passes with entriesMutex_ held.
void ObjectPass::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].object.gone()) {
            entries_[kept] = std::move(entries_[i]);
            resting_[kept] = resting_[i];
            ++kept;
        }
    }
    entries_.resize(kept);
    resting_.resize(kept);
    indices_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        indices_[entries_[i].key] = i;
    }
}

void ObjectPass::runDeferred() {
    std::vector<Deferred> all;
    for (Worker& worker : workers_) {
        std::ranges::move(worker.deferred, std::back_inserter(all));
        worker.deferred.clear();
    }
    // Sorting by entry makes the order independent of which worker updated what. Being stable, it
    // also keeps the actions of one object in the order they were requested.
    std::ranges::stable_sort(all, {}, &Deferred::entry);
    for (const Deferred& deferred : all) {
        deferred.action();
    }
}

}  // namespace kyv
