#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

/// One action, frame step or interval call. Whoever ends it only marks it; the timeline drops it after the pass.
struct Task {
    Node* node = nullptr;  ///< Null for the scheduler's own calls.
    bool ended = false;
    bool always = false;

    Action action;
    int tag = Node::kNoTag;

    std::string key;
    std::function<void(float)> call;
    float interval = 0;
    float wait = 0;
    float sinceLast = 0;
    bool once = false;
};

using TaskList = std::vector<std::shared_ptr<Task>>;

/// What few nodes need, kept apart so that the many stay small.
struct Node::Extras {
    std::shared_ptr<Task> step;
    TaskList actions;
    TaskList calls;
    std::shared_ptr<std::function<void(const Touch&)>> touchListener;
};

/// Everything that happens over time, in the order it was asked for. Internal to the engine.
class Timeline {
public:
    static Timeline& get();

    void runPosted();
    /// Actions, then frame steps, then interval calls.
    void advance(float dt);
    /// Forgets all that is posted or scheduled without a node, and runs at normal speed again.
    void clear();

    /// Starts an interval call and lists it in `owned`, ending the one there that has its key.
    void startCall(TaskList& owned, Task task);
    static void endCall(TaskList& owned, std::string_view key);

    TaskList actions;
    TaskList steps;
    TaskList calls;
    TaskList ownCalls;
    float timeScale = 1;

    std::mutex postMutex;
    std::condition_variable postedSignal;
    std::vector<std::function<void()>> posted;
};

}  // namespace engine
