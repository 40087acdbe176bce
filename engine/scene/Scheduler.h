#pragma once

#include <chrono>
#include <functional>
#include <string_view>

/// Calls that belong to no node. For those that do, see `Node::schedule`. Main thread, except `post`.
namespace engine::scheduler {

/// Runs `call` on the main thread at the start of the next tick, in the order of posting. Any thread.
void post(std::function<void()> call);
/// Whether posted calls are waiting. Any thread.
bool hasPosted();
/// Waits until a call is posted or `deadline` comes, whichever is first. Main thread.
void waitForPost(std::chrono::steady_clock::time_point deadline);

/// Calls `call` with the time since its last call; an interval of 1/60 s or less means every tick.
/// A key that is in use is replaced. The empty key replaces nothing.
void every(std::string_view key, float interval, std::function<void(float)> call);
void after(std::string_view key, float delay, std::function<void()> call);
void cancel(std::string_view key);

/// Multiplies the frame time that actions, frame steps and interval calls see.
void setTimeScale(float scale);
float timeScale();

}  // namespace engine::scheduler
