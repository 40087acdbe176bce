/*
 * Runs timed work from three task lists: actions, frame steps and interval calls, which `advance`
 * passes over in that order. Ending a task only marks it, and `pass` removes it after its loop, so
 * a callback can add or cancel tasks while the list is being walked. Posted calls wait in a
 * separate queue behind a mutex, which `runPosted` empties.
 */
#include "engine/scene/Timeline.h"

#include "engine/core/Lasting.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Stage.h"

namespace engine {
namespace {

/// Absorbs the rounding of summed frame times.
constexpr float kSlack = 1e-4f;

bool hasEnded(const std::shared_ptr<Task>& task) { return task->ended; }

/// Runs the tasks that were listed when the pass began and are not paused.
template <class Run>
void pass(TaskList& tasks, Run run) {
    // The count is fixed first, so a task added by a callback waits for the next pass. Adding may
    // move the list's storage but not the task in hand, which the list holds by pointer.
    for (std::size_t i = 0, count = tasks.size(); i < count; ++i) {
        Task& task = *tasks[i];
        if (!task.ended && (!task.node || (task.node->isOwned() && (task.always || task.node->isInScene())))) {
            run(task);
        }
    }
    // What a task's callback holds may schedule again as it is destroyed, so the list is settled first.
    TaskList ended;
    std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(ended), hasEnded);
    std::erase_if(tasks, hasEnded);
    for (const std::shared_ptr<Task>& task : ended) {
        task->action = nullptr;
        task->call = nullptr;
    }
}

}  // namespace

Timeline& Timeline::get() { return lasting<Timeline>(); }

void Timeline::runPosted() {
    std::vector<std::function<void()>> batch;
    {
        const std::scoped_lock lock(postMutex);
        // Swapped out so that the calls run without the lock; one that posts again adds to the
        // next batch.
        batch.swap(posted);
    }
    for (const std::function<void()>& call : batch) {
        call();
    }
}

void Timeline::advance(float dt) {
    dt *= timeScale;
    pass(actions, [dt](Task& task) {
        if (task.action({*task.node, task.ended}, dt)) {
            task.ended = true;
        }
    });
    pass(steps, [dt](Task& task) { task.node->update(dt); });
    pass(calls, [dt](Task& task) {
        task.wait -= dt;
        task.sinceLast += dt;
        const bool everyTick = !task.once && task.interval <= Stage::kFrameTime + kSlack;
        if (everyTick || task.wait <= kSlack) {
            // A late call keeps its rhythm: at an interval of 0.5, a step of 0.6 leaves -0.1, and
            // so 0.4 until the next. A step of 2 gives a wait of 0 and still one call, not a
            // burst. The task is settled before the call because the call may cancel it, and
            // setting `ended` afterwards would undo that.
            task.wait = std::max(task.wait + task.interval, 0.f);
            task.ended = task.once;
            task.call(std::exchange(task.sinceLast, 0));
        }
    });
}

void Timeline::clear() {
    for (const std::shared_ptr<Task>& task : std::exchange(ownCalls, {})) {
        task->ended = true;
    }
    for (TaskList* tasks : {&actions, &steps, &calls}) {
        pass(*tasks, [](Task&) {});
    }
    timeScale = 1;
    // Declared ahead of the lock and so destroyed after its release: what the dropped calls hold
    // may post as it is destroyed.
    std::vector<std::function<void()>> dropped;
    const std::scoped_lock lock(postMutex);
    dropped.swap(posted);
}

void Timeline::startCall(TaskList& owned, Task task) {
    endCall(owned, task.key);
    task.wait = task.interval;
    owned.push_back(calls.emplace_back(std::make_shared<Task>(std::move(task))));
}

void Timeline::endCall(TaskList& owned, std::string_view key) {
    for (const std::shared_ptr<Task>& task : owned) {
        // The empty key matches nothing, but the sweep below still drops tasks that have ended by
        // themselves.
        task->ended |= !key.empty() && task->key == key;
    }
    std::erase_if(owned, hasEnded);
}

namespace scheduler {

void post(std::function<void()> call) {
    Timeline& timeline = Timeline::get();
    {
        const std::scoped_lock lock(timeline.postMutex);
        timeline.posted.push_back(std::move(call));
    }
    timeline.postedSignal.notify_one();
}

bool hasPosted() {
    const std::scoped_lock lock(Timeline::get().postMutex);
    return !Timeline::get().posted.empty();
}

void waitForPost(std::chrono::steady_clock::time_point deadline) {
    Timeline& timeline = Timeline::get();
    std::unique_lock lock(timeline.postMutex);
    // The condition is tested before waiting, so a call posted earlier ends the wait at once, and
    // a spurious wake resumes it.
    timeline.postedSignal.wait_until(lock, deadline, [&] { return !timeline.posted.empty(); });
}

void every(std::string_view key, float interval, std::function<void(float)> call) {
    Timeline& timeline = Timeline::get();
    timeline.startCall(timeline.ownCalls, {.key = std::string(key), .call = std::move(call), .interval = interval});
}

void after(std::string_view key, float delay, std::function<void()> call) {
    Timeline& timeline = Timeline::get();
    timeline.startCall(timeline.ownCalls, {.key = std::string(key),
                                           .call = [call = std::move(call)](float) { call(); },
                                           .interval = delay,
                                           .once = true});
}

void cancel(std::string_view key) { Timeline::endCall(Timeline::get().ownCalls, key); }
void setTimeScale(float scale) { Timeline::get().timeScale = scale; }
float timeScale() { return Timeline::get().timeScale; }

}  // namespace scheduler
}  // namespace engine
