#pragma once

#include "foundation/Common.h"

namespace engine {
class Node;
}

namespace kyv {

class Building;
class GameMap;

/// Opens a prompt when the avatar comes to a friend's exit, the mine entrance, a locked teleport circle or a locked
/// mailbox, once for each approach. Main thread only.
class AutoShowViewController {
public:
    static AutoShowViewController* getInstance();
    /// Starts afresh, armed and with nothing recorded.
    static void clear();

    void update();

    /// Where the last fade left the avatar, or (0, 0). No prompt opens until it has walked away from there.
    Vec2 arrivalPos;

private:
    void rearmOnceAway(Vec2 avatar);
    void prompt(GameMap& map, Building& building);
    void disarmAt(Building& building);
    void offerTeleportUnlock(GameMap& map, Building& building);
    void offerMailboxUnlock(GameMap& map, Building& building);
    void removeButtons();

    bool armed_ = true;
    /// Where the building of the last prompt stands; it may be gone by the time the avatar walks away.
    Vec2 promptPos_;
    Weak<Node> teleportButton_;
    Weak<Node> mailboxButton_;
};

}  // namespace kyv
