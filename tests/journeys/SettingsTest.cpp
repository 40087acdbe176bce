/*
 * Plays the settings page by touch: an empty name is refused, a new one typed, both volumes are
 * dragged, and a logout and login by phone code must keep them. The restart asked for at the end
 * is named "next day", and a start of that name takes the short branch, which only reads the
 * volumes the first run left.
 */
#include "engine/io/Settings.h"
#include "engine/ui/Controls.h"
#include "foundation/SoundSystem.h"
#include "tests/support/game/Journey.h"

namespace kyv {
namespace {

using testing::ElementsAre;

TEST_F(Journey, Settings) {
    const auto openSettings = [this] {
        tap("townBtn");
        settle();
        EXPECT_EQ(textOf("txt_cardName"), "小溪镇长");
        tap("Image_shezhi");
    };
    const auto expectVolumes = [this] {
        EXPECT_EQ(textOf("Text_music"), "25");
        EXPECT_EQ(textOf("Text_effect"), "0");
        EXPECT_NEAR(SoundSystem::instance->getBgmVolume(), 0.25, 0.001);
        EXPECT_EQ(SoundSystem::instance->getSeVolume(), 0);
    };
    enterFarm();
    if (startName() == "next day") {
        openSettings();
        return expectVolumes();
    }

    tap("townBtn");
    settle();
    snapshot("town");
    tap("Image_xiu");
    tap("Image_ok");
    EXPECT_THAT(takeToasts(), ElementsAre("名字不能为空！"));
    tap("TextField_nzname");
    // Six characters go in, yet the card must still show just the first four, which openSettings
    // compares again at each opening.
    type("小溪镇长大人");
    snapshot("rename");
    tap("Image_ok");
    settle();
    EXPECT_EQ(textOf("txt_cardName"), "小溪镇长");
    tap("closeBtn");

    openSettings();
    waitForTouches();
    for (const auto& [name, share] : {std::pair{"Slider_music", 0.25f}, {"Slider_effect", -0.1f}}) {
        const Rect track = showing(name).worldBox();
        // A share of 0.25 stops a quarter along the track, while -0.1 ends left of it and must
        // clamp to 0.
        drag(track.center(), {track.x + track.width * share, track.center().y});
    }
    expectVolumes();
    snapshot("volumes");

    tap("Image_exit");
    ASSERT_TRUE(waitUntil([this] { return isShowing("TextField_phone"); }, 1200));
    EXPECT_FALSE(isShowing("townBtn"));
    tap("TextField_phone");
    type(kAccount);
    tap("Image_select");
    tap("Image_getAuthoCode");
    settle();
    tap("TextField_yanzhengma");
    type(server().lastLoginCode(kAccount));
    tap("Image_goto");
    waitUntilLoaded();
    openSettings();
    expectVolumes();

    EXPECT_TRUE(startAgain("next day"));
}

}  // namespace
}  // namespace kyv
