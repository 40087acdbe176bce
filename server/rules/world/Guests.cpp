#include "server/rules/world/Guests.h"

#include "server/core/Rules.h"

namespace server {

Request& worldOf(Request& request) {
    const int host = request.read<Guest>().host;
    return host != 0 && request.hasAccount(host) ? request.onAccount(host) : request;
}

void becomeGuest(Request& request, int hostId) {
    require(request.hasAccount(hostId) && hostId != request.userId(), "no such host");
    request.edit<Guest>().host = hostId;
}

void leaveAsGuest(Request& request) {
    if (isGuest(request)) {
        request.edit<Guest>().host = 0;
    }
}

// A new connection starts at home.
void addGuestRules(Rules& rules) { rules.onLogin(leaveAsGuest); }

}  // namespace server
