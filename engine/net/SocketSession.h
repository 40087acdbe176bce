#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine::net {

/// One WebSocket connection on the socket thread, behind a header that is cheap to include.
class SocketSession {
public:
    /// Called on the socket thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void opened() = 0;
        virtual void received(std::string message) = 0;
        /// The last call. `error` is empty after an orderly close.
        virtual void ended(std::string error) = 0;
    };

    /// The session lives until its connection has ended. Main thread.
    static std::weak_ptr<SocketSession> start(std::string url, std::filesystem::path caFile,
                                              std::shared_ptr<Listener> listener);

    virtual ~SocketSession() = default;
    virtual void send(std::string text) = 0;
    /// After everything sent so far.
    virtual void close() = 0;
};

}  // namespace engine::net
