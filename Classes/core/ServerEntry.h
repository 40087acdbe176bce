#pragma once

#include <string>

namespace kyv {

/// The addresses of one of the three servers that the game can be pointed at. Main thread.
struct ServerEntry {
    /// The other two, 1 and 3, are for development and have no TLS.
    static constexpr int kProduction = 2;

    /// The hosts are the settings "server_host1" to "server_host3".
    static ServerEntry numbered(int number);
    /// What the settings name; the production server when they name none.
    static ServerEntry stored();

    /// Makes this the server of the next connection and of later starts.
    void use() const;

    std::string socket;
    std::string api;
};

}  // namespace kyv
