#pragma once

namespace engine {

/// The process's one `T`, made on first use and never destroyed, so that other statics' destructors can still use it.
template <class T>
T& lasting() {
    static T& instance = *new T;
    return instance;
}

}  // namespace engine
