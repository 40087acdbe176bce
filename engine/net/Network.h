#pragma once

#include <cstdint>

namespace engine::net {

/// What the network threads are doing. Whatever is no longer counted as in flight, and every frame counted as
/// received, has already been posted to the main thread.
struct Activity {
    /// Requests, downloads, and sockets that are still connecting or closing.
    int inFlight = 0;
    int openSockets = 0;
    /// Of the sockets that are open now, so that frames lost with a connection do not count for ever.
    std::uint64_t framesSent = 0;
    std::uint64_t framesReceived = 0;
};

/// Any thread.
Activity activity();

/// Closes the sockets once they have sent what they hold, drops the transfers and joins the network threads. The
/// next use starts them again. Also done when the process exits. Main thread.
void shutdown();

}  // namespace engine::net
