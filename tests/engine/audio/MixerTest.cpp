/*
 * Checks mixing, looping, channel reuse, sound banks and the audio device, mostly without hardware
 * by pulling samples from the mixer directly. Sounds are played into a group, and the output
 * helper mixes the next samples and turns them back into the units they were written in. Each pull
 * moves the playing sounds forward, so the order of calls is part of what is tested. Bank tests
 * run the same bytes through memory and through a file.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/io/Files.h"
#include "tests/support/Harness.h"

namespace engine {
namespace {

using testing::ElementsAre;

class EngineSound : public test::Harness {
protected:
    static std::shared_ptr<const Sound> sound(Sound samples) { return std::make_shared<Sound>(std::move(samples)); }

    /// The next output, in the units of the samples.
    std::vector<int> output(std::size_t count) {
        // The buffer starts at 0.5 rather than 0, so a mix that added to it or left samples
        // untouched would show up, even in silence.
        std::vector<float> mixed(count, 0.5f);
        mixer.mix(mixed);
        std::vector<int> samples;
        for (const float sample : mixed) {
            // Full scale 1.0 becomes 32768, one more than a 16-bit sample can hold, which is why
            // the results are int.
            samples.push_back(static_cast<int>(std::lround(sample * 32768)));
        }
        return samples;
    }

    Mixer mixer;
    // This initializer uses mixer, so it has to stay declared after it.
    Mixer::Group group = mixer.addGroup();
};

TEST_F(EngineSound, SoundsAddUpByTheirGroupsGainAndClip) {
    const Mixer::Group quiet = mixer.addGroup();
    mixer.setGain(quiet, 0.25f);
    const auto shorter = mixer.play(sound({100, 30000}), group);
    const auto longer = mixer.play(sound({400, 30000, -800}), quiet);

    // The quiet group adds a quarter: 100 + 400 / 4 = 200. The second pair gives 30000 + 7500 =
    // 37500 and is clipped to full scale.
    EXPECT_THAT(output(2), ElementsAre(200, 32768));
    // The shorter sound ends with the last sample pulled and is no longer playing at once, without
    // waiting for another mix.
    EXPECT_FALSE(mixer.isPlaying(*shorter));
    EXPECT_TRUE(mixer.isPlaying(*longer));
    EXPECT_THAT(output(2), ElementsAre(-200, 0));
}

// A volume read back from damaged settings can square to infinity: silence times infinity is no number at all.
TEST_F(EngineSound, AGainThatIsNoNumberIsRefusedAndTheOutputStaysInRange) {
    mixer.setGain(group, 0.25f);
    for (const float bad : {INFINITY, -INFINITY, NAN}) {
        mixer.setGain(group, bad);
        // A refused value must leave the earlier gain of 0.25 in force, which the 400 coming out
        // as 100 confirms.
        EXPECT_EQ(mixer.gain(group), 0.25f) << bad;
        const auto channel = mixer.play(sound({0, 400}), group);
        EXPECT_THAT(output(2), ElementsAre(0, 100)) << bad;
        EXPECT_FALSE(mixer.isPlaying(*channel));
    }
    EXPECT_EQ(logCount("gain"), 3);
}

TEST_F(EngineSound, ALoopBeginsAfterTheFirstPassAndStaysInsideTheSound) {
    // The loop {1, 2} repeats the samples at index 1 and 2 after a full start from index 0. An end
    // past the sound is cut to its last sample, and a start past it makes the whole sound repeat.
    const struct {
        Mixer::Loop loop;
        std::vector<int> heard;
    } cases[] = {
        {{1, 2}, {1, 2, 3, 2, 3, 2, 3}},
        {{2, 99}, {1, 2, 3, 4, 3, 4, 3}},
        {{50, 99}, {1, 2, 3, 4, 1, 2, 3}},
    };
    for (const auto& [loop, heard] : cases) {
        const auto channel = mixer.play(sound({1, 2, 3, 4}), group, loop);
        EXPECT_EQ(output(7), heard);
        // A loop does not end by itself and would be mixed into the next case.
        mixer.stop(*channel);
    }
    // An empty sound offers nothing to repeat, so looping it must still return, and with silence.
    mixer.play(sound({}), group, Mixer::Loop{});
    EXPECT_THAT(output(1), ElementsAre(0));
}

TEST_F(EngineSound, SuspendingIsSilentAndKeepsThePlace) {
    mixer.play(sound({1, 2, 3}), group);
    output(1);
    mixer.setSuspended(true);
    // The two silent samples must not use up the sound, which goes on with 2 afterwards.
    EXPECT_THAT(output(2), ElementsAre(0, 0));
    mixer.setSuspended(false);
    EXPECT_THAT(output(2), ElementsAre(2, 3));
}

TEST_F(EngineSound, ChannelsRunOutAndComeBackUnderNewNames) {
    const auto first = mixer.play(sound({1}), group);
    // Counting starts at 1 because the first sound already holds a channel.
    for (std::size_t i = 1; i < Mixer::kMaxChannels; ++i) {
        ASSERT_TRUE(mixer.play(sound({1}), group));
    }
    EXPECT_FALSE(mixer.play(sound({1}), group));
    // One sample finishes these sounds and frees their channels.
    output(1);
    EXPECT_TRUE(mixer.play(sound({7}), group));
    // The handle is from a sound that has ended. Stopping it must not silence the new one, even if
    // that has taken over the same channel.
    mixer.stop(*first);
    EXPECT_THAT(output(1), ElementsAre(7));
}

// A bank in memory and one read from its file, a piece at a time, read alike.
TEST_F(EngineSound, ABankIsReadWholeOrNotAtAll) {
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes, where a string made from a plain literal would end at the
    // first of them.
    const std::string bytes = "KBNK\2\0\0\0"s + "\1\0\0\0a\1\0\0\0\5\0"s + "\1\0\0\0a\2\0\0\0\1\0\xff\xff"s;
    const test::TemporaryFolder folder;
    const auto fromFile = [&](std::string_view contents, const std::string& name) {
        const std::filesystem::path file = folder.path() / name;
        files::writeAtomically(file, contents);
        return SoundBank::load(file.string());
    };
    for (const SoundBank& bank : {SoundBank::parse(bytes, "whole"), fromFile(bytes, "whole.fsb")}) {
        ASSERT_TRUE(bank.find("a"));
        // The name occurs twice in these bytes, and the first entry's single sample must not come
        // back.
        EXPECT_THAT(bank.find("a")->samples(), ElementsAre(1, -1)) << "the later sound of a name counts";
        EXPECT_FALSE(bank.find("b"));
    }

    // A sound from a file keeps its samples after its bank has gone, and so does one of an odd byte.
    std::shared_ptr<const Sound> kept =
        fromFile("KBNK\1\0\0\0"s + "\3\0\0\0abc\3\0\0\0\1\0\xfe\xff\0\x80"s, "odd.fsb").find("abc");
    // The bank was a temporary and is gone by this line, so the sound has to keep alive whatever
    // its samples rest on.
    ASSERT_TRUE(kept);
    EXPECT_THAT(kept->samples(), ElementsAre(1, -2, -32768));
    // Nor does it lose them when the file is replaced meanwhile, as an update or a bake replaces one.
    files::writeAtomically(folder.path() / "odd.fsb", bytes);
    EXPECT_THAT(kept->samples(), ElementsAre(1, -2, -32768));

    expectLog("sound bank");
    // Tries each proper prefix, starting with the empty one. A cut inside the second sound must
    // give an empty bank too, although the first sound is complete.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(SoundBank::parse(bytes.substr(0, length), "cut.fsb").size(), 0U) << length;
        EXPECT_EQ(fromFile(bytes.substr(0, length), "cutfile.fsb").size(), 0U) << length;
    }
    // There is no zero byte in this literal, so it arrives whole without the suffix.
    EXPECT_EQ(SoundBank::parse("KBNK\xff\xff\xff\xff\xff\xff\xff\xff", "huge.fsb").size(), 0U);
    EXPECT_EQ(fromFile("KBNK\2\0\0\0\1\0\0\0a\xff\xff\xff\xff\5\0"s, "hugefile.fsb").size(), 0U);
    EXPECT_EQ(SoundBank::load("absent.fsb").size(), 0U);
    for (const char* name : {"cut.fsb", "cutfile.fsb", "huge.fsb", "hugefile.fsb", "absent.fsb"}) {
        EXPECT_GT(logCount(name), 0) << name;
    }
}

TEST_F(EngineSound, ADeviceDrainsTheMixerAndNoDeviceIsHarmless) {
    AudioDevice::setOutputEnabled(true);
    const auto channel = mixer.play(sound(Sound(100, 1)), group);

    // The driver is read from the environment when a device opens, so it must be set before the
    // construction below. The final 1 replaces an existing value.
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    EXPECT_FALSE(AudioDevice(mixer).isOpen());
    // A device that failed to open must leave the mixer alone, so the sound still waits for the
    // next one.
    EXPECT_TRUE(mixer.isPlaying(*channel));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The mixer belongs to the fixture and so outlives this local device, which pulls samples from
    // it.
    const AudioDevice device(mixer);
    ASSERT_TRUE(device.isOpen());
    // The dummy driver plays to nowhere but still takes samples at the pace of real time, so the
    // test waits on the clock and not on simulated frames.
    EXPECT_TRUE(waitInRealTime([&] { return !mixer.isPlaying(*channel); }));
}

}  // namespace
}  // namespace engine
