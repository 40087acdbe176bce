#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "foundation/Common.h"

namespace kyv {

/// The darkness of the mines, their lamps and the avatar's torch. Main thread.
///
/// The darkness is one square sprite over the whole map, drawn with the program "lightShader", which leaves soft
/// circles of light around the lit lamps (at most six) and around the avatar while its torch burns. It draws in parts:
/// the same program, made to look at two lamps alone, where no more can be the nearest, and made to draw nothing but
/// the dark, where no light reaches.
class LightSystemController {
public:
    static constexpr float kNoTorch = -99;
    /// Lamps beyond these are left dark.
    static constexpr int kMaxLamps = 6;
    static constexpr const char* kProgramName = "lightShader";
    /// The programs of the parts; without them the first draws all of the darkness.
    static constexpr const char* kPairProgramName = "lightShader.pair";
    static constexpr const char* kDarkProgramName = "lightShader.dark";

    static LightSystemController* getInstance();
    /// Takes the darkness away and forgets everything, the torch included.
    static void clear();

    virtual ~LightSystemController() = default;

    void init() {}
    void sendEvent() {}
    void initShader() {}

    void update(float dt);

    // The darkness

    /// Makes the darkness over the current map, unless the program does not compile, and sets its lamps.
    void createDrakLayer();
    /// Sets the lamps of the current map again, making the darkness first if there is none.
    void updateDrakLayer();
    void releaseShader();

    // The torch

    /// Lights the torch `itemId`; -1 only fits the radius of a lit torch to the darkness.
    void usePlayerFire(int itemId);
    void closePlayerFire();

    // Lamps

    void setLightOn(int slotPlusOne, int col, int row);
    void getLightStateList(int mapId);
    void callBackLightOn(const std::string& payload);
    void callBackLightStateList(const std::string& payload);

    bool torchOn = false;
    int torchItemId = 0;

    // The darkness, as the shader sees it

    Weak<engine::Sprite> darkLayer;
    Ref<engine::Shader> lightState;
    /// In parts of the darkness's side; `kNoTorch` without a torch.
    float torchRadius = kNoTorch;
};

}  // namespace kyv
