#pragma once

#include <string>

#include "world/objects/buildings/Building.h"

namespace kyv {

class PLabel;

/// A signboard with a text that the player writes.
class Sign : public Building {
public:
    static Ref<Sign> create() { return make<Sign>(); }
    Sign();
    ~Sign() override;

    /// Also takes the three settings below from the item's values.
    void setBuildingId(int itemId) override;
    void setPos(Vec2 position, bool updateZ) override;
    void setZ(float z, int order) override;

    /// Shows as much of the text as fits.
    void setContent(const std::string& text);
    /// Asks the server to take the text; its answer shows it.
    void sendContent(const std::string& text);

    Ref<PLabel> signLabel;
    int signMaxChars = 0;
    bool signVertical = false;
    Vec2 signLabelOffset;
};

}  // namespace kyv
