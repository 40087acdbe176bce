/*
 * Builds a server's socket and HTTP addresses from its number or the saved settings, and makes
 * such a pair current. `use` sets it for this run and saves it, so that `stored` finds it at a
 * later start.
 */
#include "core/ServerEntry.h"

#include "engine/io/Settings.h"
#include "foundation/Tables.h"
#include "net/Endpoints.h"
#include "net/WSManager.h"

namespace kyv {

ServerEntry ServerEntry::numbered(int number) {
    const std::string host =
        settings::getString(fmt::format("server_host{}", number), number == 3 ? "127.0.0.1" : "localhost");
    if (number == kProduction) {
        return {fmt::format("wss://{}:443/api/ws", host), fmt::format("https://{}:443/api/", host)};
    }
    return {fmt::format("ws://{}:8080/api/ws", host), fmt::format("http://{}:8080/api/", host)};
}

ServerEntry ServerEntry::stored() {
    const std::string socket = settings::getString(setting::kServer);
    // The socket alone decides: when it is empty, a saved post address is ignored too, so the pair
    // never mixes two servers.
    return socket.empty() ? numbered(kProduction) : ServerEntry{socket, settings::getString(setting::kPostServer)};
}

void ServerEntry::use() const {
    WSManager::instance->endpoint = socket;
    currentPostServer = api;
    // Addresses that were given for this run only must not end up in the store.
    if (settings::getString(setting::kServer) != socket || settings::getString(setting::kPostServer) != api) {
        settings::setString(setting::kServer, socket);
        settings::setString(setting::kPostServer, api);
    }
}

}  // namespace kyv
