#pragma once

#include <atomic>
#include <concepts>
#include <memory>
#include <utility>

namespace engine {

template <class T>
class Ref;
template <class T>
class Weak;

/// Base of everything reference-counted. Counts may change on any thread. When the last `Ref` lets go, the object
/// is destroyed at the end of the frame on the main thread, unless it has a new owner by then.
/// An object that is not made by `make` (a static, a member) counts as owned for as long as it exists.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False between the last owner's letting go and the destruction.
    bool isOwned() const { return life_->owners.load(std::memory_order_acquire) > 0; }

    /// Destroys what has been released. The stage calls it at the end of each tick.
    static void freeReleased();
    /// How many objects exist.
    static std::size_t liveCount();

private:
    template <class T>
    friend class Ref;
    template <class T>
    friend class Weak;

    struct Life {
        std::atomic<int> owners{1};
    };

    void addOwner() const { life_->owners.fetch_add(1, std::memory_order_relaxed); }
    void dropOwner() const;

    std::shared_ptr<Life> life_;
    mutable bool awaitingFree_ = false;
};

/// An owning pointer to an `Object`. It can be held, copied and destroyed where `T` is only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) : Ref(pointer, pointer) {}
    Ref(const Ref& other) : Ref(other.pointer_, other.object_) {}
    Ref(Ref&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr)), object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : Ref(other.pointer_, other.object_) {}
    ~Ref() {
        if (object_) {
            object_->dropOwner();
        }
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(pointer_, other.pointer_);
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    /// A `Ref` can be passed wherever a pointer is wanted for the length of a call.
    operator T*() const { return pointer_; }
    void reset() { *this = Ref(); }

    template <class U, class... Args>
    friend Ref<U> make(Args&&... args);

private:
    template <class U>
    friend class Ref;
    template <class U>
    friend class Weak;

    Ref(T* pointer, const Object* object) : pointer_(pointer), object_(object) {
        if (object_) {
            object_->addOwner();
        }
    }

    T* pointer_ = nullptr;
    const Object* object_ = nullptr;
};

/// Constructs an object and returns its first owner.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    Ref<T> owner;
    owner.pointer_ = new T(std::forward<Args>(args)...);
    owner.object_ = owner.pointer_;
    return owner;
}

/// Observes an `Object`: null while it has no owner, and for good once it is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* pointer) : Weak(pointer, pointer) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Weak(const Ref<U>& owner) : Weak(owner.pointer_, owner.object_) {}

    T* get() const { return life_ && life_->owners.load(std::memory_order_acquire) > 0 ? pointer_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    void reset() { *this = Weak(); }
    /// True once the object is destroyed, or when there never was one. Until then it may find a new owner.
    bool gone() const { return !life_ || life_->owners.load(std::memory_order_acquire) < 0; }
    /// Has the processor fetch what `get` and a call on the object read first, ahead of a use that is soon to come.
    void prefetch() const {
        __builtin_prefetch(pointer_);
        __builtin_prefetch(life_.get());
    }

private:
    Weak(T* pointer, const Object* object) : pointer_(pointer), life_(object ? object->life_ : nullptr) {}

    T* pointer_ = nullptr;
    std::shared_ptr<const Object::Life> life_;
};

}  // namespace engine
