/*
 * Plays effects and music, pulls the mixed samples out as vectors of floats and compares them
 * sample by sample. Mixing moves the playback on, so the order of playing and listening decides
 * what a vector holds. The fixture sets the sound system up before each test and releases it
 * afterwards.
 */
#include "foundation/SoundSystem.h"

#include "engine/io/Settings.h"
#include "tests/support/Harness.h"

namespace kyv {
namespace {

using namespace engine;

class Sounds : public test::Harness {
protected:
    Sounds() { SoundSystem::init(); }
    ~Sounds() override { SoundSystem::release(); }

    static SoundSystem& system() { return *SoundSystem::instance; }
    // Two calls in a row return consecutive stretches of the same playback, not the same samples
    // twice.
    static std::vector<float> listen(std::size_t samples = 2000) {
        std::vector<float> heard(samples);
        system().mixer().mix(heard);
        return heard;
    }
    /// All of the effect that `play` starts.
    static std::vector<float> hear(const std::function<void()>& play) {
        play();
        // An effect has to end within this stretch, or its tail would leak into the next
        // recording.
        return listen(2 * kSampleRate);
    }
    static bool isSilent(const std::vector<float>& heard) {
        return std::ranges::all_of(heard, [](float sample) { return sample == 0; });
    }
};

TEST_F(Sounds, EachOperationPlaysOneOfItsSounds) {
    // Binds the argument, so that operations taking a number fit the same function type as those
    // without one.
    const auto with = [](void (SoundSystem::*operation)(int), int argument) {
        return [=](SoundSystem& sounds) { (sounds.*operation)(argument); };
    };
    // Several names mean that any one of them may be heard; an empty list means silence.
    const std::vector<std::pair<std::function<void(SoundSystem&)>, std::vector<std::string>>> cases = {
        {with(&SoundSystem::hoe, 1), {"add_dirt3"}},
        {with(&SoundSystem::hoe, 2), {"add_dirt1"}},
        {with(&SoundSystem::hoe, 5), {"add_dirt2"}},
        {with(&SoundSystem::hoe, 7), {}},
        {with(&SoundSystem::mine, 29001), {"tool_rock_hit1"}},
        {with(&SoundSystem::mine, 29011), {"tool_rock_hit4"}},
        {with(&SoundSystem::mine, 29002), {}},
        {with(&SoundSystem::hack, 2), {"tool_cut_tree2"}},
        {with(&SoundSystem::grassDie, 9), {"cut_grass1", "cut_grass2", "cut_grass3", "cut_grass4"}},
        {&SoundSystem::harvest, {"pick1", "pick2", "pick3", "pick4"}},
        {&SoundSystem::sickle, {"mowing1", "mowing2"}},
        {&SoundSystem::watercan, {"sashuiqi1", "sashuiqi2"}},
        {&SoundSystem::fishExclamation, {"fish_up"}},
        {&SoundSystem::seed, {"seed"}},
        {&SoundSystem::shovel, {"shovel1"}},
        {&SoundSystem::grassWalk, {"step_grasses1"}},
        {&SoundSystem::drink, {"role_drink"}},
        {&SoundSystem::fishUp, {"role_fish"}},
        {&SoundSystem::eat, {"role_eat"}},
        {&SoundSystem::characterSelect, {"role_pick"}},
        {&SoundSystem::swing, {"role_weapon"}},
    };
    for (const auto& entry : cases) {
        const std::vector<float> heard = hear([&] { entry.first(system()); });
        bool matched = entry.second.empty() && isSilent(heard);
        for (const std::string& name : entry.second) {
            const std::vector<float> named = hear([&] { system().playSound(name); });
            // A misspelt name would give silence, which could equal the recording of an operation
            // that plays nothing.
            EXPECT_FALSE(isSilent(named)) << name;
            matched = matched || named == heard;
        }
        // The entry is taken by reference, so its address less the start of the vector gives its
        // index.
        EXPECT_TRUE(matched) << "case " << &entry - cases.data();
    }
}

TEST_F(Sounds, ASoundRestartsButDifferentSoundsOverlap) {
    const std::vector<float> eating = hear([] { system().eat(); });
    // The first sound is 2000 samples in when it is started again. Had the two overlapped, the
    // rest of the first would be added to the second recording.
    system().eat();
    listen();
    EXPECT_TRUE(hear([] { system().eat(); }) == eating);

    const std::vector<float> bite = hear([] { system().fishExclamation(); });
    system().fishExclamation();
    // Both sounds start at the same sample, so sample 500 of the mix is the sum of sample 500 of
    // each.
    EXPECT_FLOAT_EQ(hear([] { system().eat(); })[500], bite[500] + eating[500]);
}

TEST_F(Sounds, TheGainIsTheSquareOfTheSliderAndOnlyItsOwnGroups) {
    const float effect = hear([] { system().eat(); })[500];
    system().playBgm();
    const float music = listen(kSampleRate).back();
    ASSERT_NE(music, 0);

    system().setBgmVolume(0.5f, true);
    system().playBgm();
    // The slider at 0.5 gives a gain of 0.5 * 0.5 = 0.25. The music was started anew so that the
    // same position is compared.
    EXPECT_FLOAT_EQ(listen(kSampleRate).back(), music / 4);
    EXPECT_FLOAT_EQ(system().getBgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(settings::getFloat("bgmvolume"), 0.5f);

    // Music still playing would be added to the effect's samples.
    system().stopBgm();
    EXPECT_FLOAT_EQ(hear([] { system().eat(); })[500], effect);
    system().setSeVolume(0, false);
    EXPECT_TRUE(isSilent(hear([] { system().eat(); })));
    // The second argument decides whether the value is stored: true wrote "bgmvolume" above, false
    // leaves no "sevolume".
    EXPECT_FALSE(settings::has("sevolume"));
}

TEST_F(Sounds, TheMusicRepeatsWithoutItsOpening) {
    constexpr std::size_t kFirst = 321252, kLast = 5062700;
    system().playBgm();
    listen(kFirst);
    const std::vector<float> start = listen(2000);
    // The three calls consume kLast + 1 samples in all. The next one must be the sample at kFirst
    // again, so the repeated part includes kLast and is 5062700 + 1 - 321252 = 4741449 samples
    // long.
    listen(kLast + 1 - kFirst - 2000);
    EXPECT_FALSE(isSilent(start));
    EXPECT_TRUE(listen(2000) == start);
}

}  // namespace
}  // namespace kyv
