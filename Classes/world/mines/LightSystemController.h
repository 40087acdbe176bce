#pragma once

#include <string>

#include "foundation/Common.h"

namespace kyv {

/// The darkness of the mines, their lamps and the avatar's torch. Main thread.
class LightSystemController {
public:
    static LightSystemController* getInstance();
    static void clear();

    void update(float dt);
    void createDrakLayer();
    void updateDrakLayer();
    void releaseShader();
    void usePlayerFire(int itemId);
    void closePlayerFire();
    void getLightStateList(int mapId);
    void callBackLightOn(const std::string& payload);
    void callBackLightStateList(const std::string& payload);

    bool torchOn = false;
    int torchItemId = 0;
};

}  // namespace kyv
