#pragma once

#include <cstdint>

#include "world/objects/buildings/Building.h"

namespace kyv {

/// The building through which the player walks into the team home, and which watches the way back out of it.
/// The server does the moving. Main thread.
class GatheringPlace : public Building {
public:
    static constexpr int kItemId = 22065;
    /// The town, where the way into the team home stands.
    static constexpr int kMapId = 7;

    static Ref<GatheringPlace> create();

    void destroy() override;

    /// Sends the player in or out when the avatar stands in one of the two zones. Runs every frame.
    void watchZones();
    void enterPlace();
    void exitPlace();
    /// The avatar stands in the doorway.
    bool checkPlayer() const;
    /// The avatar stands at the exit of the team home.
    bool checkPlacePlayer() const;
    void waitBlack();
    void closeSwitch() { open = !open; }

    bool open = true;

private:
    /// False while the last request is too recent for another.
    bool takeTurn();

    std::int64_t lastRequestMs_ = 0;
    Ref<Node> watcher_;
};

}  // namespace kyv
