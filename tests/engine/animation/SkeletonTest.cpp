/*
 * Plays small JSON skeletons and checks their bounds, timing, drawing, caching and handling of
 * damaged files. The fixture registers one frame, and its load helper provides a skeleton's two
 * files before asking for it by stem. Most tests then play an animation, advance it by hand or
 * through the scene, and compare the pose with figures worked out from the keys.
 */
#include "engine/animation/Skeleton.h"

#include "engine/io/Files.h"
#include "tests/support/Harness.h"

namespace engine {
namespace {

// A 20 by 40 post that stands on the origin, with a hidden one on top of it.
constexpr const char* kPosts = R"({"skeleton": 1,
  "bones": [{"frame": "post"}, {"parent": 0, "frame": "post", "y": 40, "opacity": 0}],
  "animations": {
    "slide": {"seconds": 2, "tracks": [{"bone": 0, "channel": "x", "ease": "linear", "keys": [[0, 0], [2, 100]]}]},
    "topple": {"seconds": 1, "tracks": [{"bone": 0, "channel": "rotation", "ease": "in", "keys": [[0, 0], [1, 90]]},
                                        {"bone": 1, "channel": "opacity", "ease": "step", "keys": [[0, 1]]}]}}})";

class EngineSkeleton : public test::Harness {
protected:
    EngineSkeleton() {
        // White pixels let a tint come out exactly as set. With the anchor at the middle of the
        // bottom edge, the post covers x from -10 to 10 and y from 0 to 40.
        const Ref<SpriteFrame> post = make<SpriteFrame>(Texture::fromBitmap(Bitmap(20, 40, kWhite)));
        post->anchor = Vec2{0.5f, 0};
        frames::add("post", post);
    }

    // The default atlas lists no sheets, so the bones get their picture from the frame registered
    // above.
    Ref<Skeleton> load(const std::string& stem, std::string_view json, std::string_view atlas = R"({"sheets": []})") {
        provideFile(stem + ".json", json);
        provideFile(stem + ".atlas", atlas);
        return Skeleton::load(stem);
    }
};

TEST_F(EngineSkeleton, BoundsFollowThePoseAndAnAnimationPlayedOnceHoldsItsLast) {
    const Ref<Skeleton> skeleton = load("posts", kPosts);
    // The upper post has opacity 0 and does not count, or the height would be 80.
    EXPECT_EQ(skeleton->bounds(), Rect(-10, 0, 20, 40));
    skeleton->setPosition({100, 100});
    skeleton->setScale(2);
    // The bounding box includes position and scale: 100 - 10 * 2 = 80 on the left, and a size of
    // 40 by 80. The bounds further down stay in the skeleton's own units.
    EXPECT_EQ(skeleton->boundingBox(), Rect(80, 100, 40, 80));

    skeleton->play("topple", false);
    // The opacity key at time 0 applies as soon as play is called, so the upper post counts before
    // any update.
    EXPECT_EQ(skeleton->bounds(), Rect(-10, 0, 20, 80));
    // Five seconds run well past the one second of the animation, which must stay at its last key
    // of 90 degrees. The two posts then lie along x from 0 to 80.
    skeleton->update(5);
    EXPECT_NEAR(skeleton->bounds().maxX(), 80, 0.01) << "clockwise, and the upper post goes with its parent";
    EXPECT_NEAR(skeleton->bounds().height, 20, 0.01);

    skeleton->play("slide", true);
    // Slide has no track for rotation or opacity, so both must return to the values of the bones.
    EXPECT_EQ(skeleton->bounds(), Rect(-10, 0, 20, 40)) << "nothing of the last animation stays";
}

TEST_F(EngineSkeleton, StepsInTheSceneAtItsTimeScaleAndLoops) {
    const Ref<Skeleton> skeleton = load("posts", kPosts);
    skeleton->play("slide", true);
    frame(0.5f);
    // Outside the scene no frame advances the skeleton, so half a second changes nothing.
    EXPECT_FLOAT_EQ(skeleton->bounds().center().x, 0);

    scene().addChild(skeleton);
    step();
    skeleton->play("slide", true);
    frame(0.5f);
    // Half a second of a two second slide over 100 units gives 25.
    EXPECT_FLOAT_EQ(skeleton->bounds().center().x, 25);
    skeleton->setTimeScale(4);
    frame(0.625f);
    // The frame counts as 0.625 * 4 = 2.5 seconds. Added to the 0.5 already played that makes 3,
    // which wraps to 1 second and x 50.
    EXPECT_FLOAT_EQ(skeleton->bounds().center().x, 50);
}

TEST_F(EngineSkeleton, DrawsWhereItsBonesAreInItsTint) {
    const Ref<Skeleton> skeleton = load("posts", kPosts);
    skeleton->setPosition({100, 100});
    skeleton->setColor({255, 0, 0});
    scene().addChild(skeleton);
    skeleton->play("topple", false);
    runFor(1.5f);

    const Bitmap picture = render();
    // The fallen posts cover x from 100 to 180 around y 100, so x 170 is in the upper one. The
    // next point was inside the standing post and must be free now.
    EXPECT_EQ(picture.at(170, picture.height() - 100), Color(255, 0, 0));
    EXPECT_NE(picture.at(100, picture.height() - 130), Color(255, 0, 0));
}

TEST_F(EngineSkeleton, FilesAreReadOnce) {
    load("posts", kPosts);
    // The first skeleton has been dropped by now, so what was read must outlive it for the second
    // load to need no file.
    const std::size_t reads = files::readCount();
    EXPECT_TRUE(Skeleton::load("posts")->hasAnimation("slide"));
    EXPECT_EQ(files::readCount(), reads);
}

TEST_F(EngineSkeleton, WhatIsMissingOrDamagedIsLoggedByNameAndDoesNothing) {
    const auto withTrack = [](std::string_view track) {
        // Doubled braces come out of fmt as single ones, and the remaining pair takes the track.
        // There is one bone, so index 0 is the only valid one.
        return fmt::format(R"({{"skeleton": 1, "bones": [{{}}], "animations": {{"a": {{"tracks": [{}]}}}}}})", track);
    };
    const std::map<std::string, std::string> damaged = {
        {"bad_bytes", "\x89PNG\r\n"},
        {"bad_cut", std::string(kPosts).substr(0, 80)},
        {"bad_parent", R"({"skeleton": 1, "bones": [{"parent": 0}]})"},
        {"bad_bone", withTrack(R"({"bone": 1, "channel": "x", "ease": "in", "keys": [[0, 0]]})")},
        {"bad_channel", withTrack(R"({"bone": 0, "channel": "w", "ease": "in", "keys": [[0, 0]]})")},
        {"bad_keys", withTrack(R"({"bone": 0, "channel": "x", "ease": "in", "keys": []})")},
        {"bad_order", withTrack(R"({"bone": 0, "channel": "x", "ease": "in", "keys": [[1, 0], [0, 0]]})")},
    };
    expectLog("bad_");
    // The first has no files at all, and the second pairs a good skeleton with a broken atlas.
    std::map<std::string, Ref<Skeleton>> skeletons = {{"bad_absent", Skeleton::load("bad_absent")},
                                                      {"bad_atlas", load("bad_atlas", kPosts, "[")}};
    for (const auto& [stem, json] : damaged) {
        skeletons[stem] = load(stem, json);
    }
    for (const auto& [stem, skeleton] : skeletons) {
        skeleton->play("a", true);
        skeleton->update(1);
        EXPECT_TRUE(skeleton->bounds().empty()) << stem;
        // One message must cover loading, playing and updating, so a damaged skeleton does not log
        // again when used.
        EXPECT_EQ(logCount(stem), 1) << stem;
    }

    const Ref<Skeleton> sound = load("posts", kPosts);
    sound->play("slide", true);
    sound->play("bad_name", true);
    // An unknown name is logged and leaves the running animation in place.
    EXPECT_EQ(sound->animation(), "slide");
    EXPECT_EQ(logCount("bad_name"), 1);
}

}  // namespace
}  // namespace engine
