/*
 * Puts an object on a locked list when its last owner lets go, and later deletes those on it that
 * are still without one. The owner count lives in a shared block that can outlast the object, so a
 * `Weak` may read it after the deletion.
 */
#include "engine/core/Ref.h"

#include <mutex>
#include <vector>

#include "engine/core/Lasting.h"

namespace engine {
namespace {

struct Released {
    std::mutex mutex;
    std::vector<const Object*> objects;
};

// Below zero, to tell a destroyed object from one that merely has no owner.
constexpr int kDestroyed = -1;
std::atomic<std::size_t> objectCount{0};

}  // namespace

Object::Object() : life_(std::make_shared<Life>()) { objectCount.fetch_add(1, std::memory_order_relaxed); }

Object::~Object() {
    life_->owners.store(kDestroyed, std::memory_order_release);
    objectCount.fetch_sub(1, std::memory_order_relaxed);
}

std::size_t Object::liveCount() { return objectCount; }

void Object::dropOwner() const {
    if (life_->owners.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    auto& released = lasting<Released>();
    const std::scoped_lock lock(released.mutex);
    if (!std::exchange(awaitingFree_, true)) {
        released.objects.push_back(this);
    }
}

void Object::freeReleased() {
    auto& released = lasting<Released>();
    // Destructors can release further objects, so this repeats until the list is empty. No lock is
    // held during a deletion, because `dropOwner` takes the same one.
    for (;;) {
        std::vector<const Object*> batch;
        {
            const std::scoped_lock lock(released.mutex);
            batch.swap(released.objects);
        }
        if (batch.empty()) {
            return;
        }
        for (const Object* object : batch) {
            {
                const std::scoped_lock lock(released.mutex);
                if (object->isOwned()) {
                    object->awaitingFree_ = false;
                    continue;
                }
            }
            // It stays marked, so a destructor that briefly owns it again does not queue it twice.
            delete object;
        }
    }
}

}  // namespace engine
