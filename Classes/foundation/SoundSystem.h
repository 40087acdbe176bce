#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace kyv {

/// The game's music and sound effects. Main thread.
class SoundSystem {
public:
    /// Null until init().
    static inline SoundSystem* instance = nullptr;

    /// Starts reading both banks and opens the output. Does nothing the second time.
    static void init();
    /// Closes the output and lets go of the banks.
    static void release();

    /// Volumes are slider values from 0 to 1; the gain is their square.
    float getBgmVolume() const;
    float getSeVolume() const;
    void setBgmVolume(float volume, bool save);
    void setSeVolume(float volume, bool save);

    /// Starts the music from its beginning.
    void playBgm();
    void stopBgm();
    /// Restarts the effect if it is still playing. An unknown name plays nothing.
    void playSound(const std::string& name);

    /// Once a frame: frees the channels that have ended.
    void update();
    /// For the app's time in the background.
    void suspend();
    void resume();

    void hoe(int type);
    void grassDie(int unused = 0);
    void fishExclamation();
    void sickle();
    void watercan();
    void seed();
    void shovel();
    void grassWalk();
    void hack(int number);
    void mine(int rockItemId);
    void harvest();
    void drink();
    void fishUp();
    void eat();
    void characterSelect();
    void swing();

    // These have no sound.
    void playBgsound() {}
    void itemPick() {}
    void watercanRefill() {}
    void step() {}

    engine::Mixer& mixer() { return mixer_; }

private:
    void classInit();
    /// Takes the banks once they have been read.
    void awaitBanks();
    void play(const engine::SoundBank& bank, engine::Mixer::Group group, const std::string& name,
              std::optional<engine::Mixer::Loop> loop);
    void playOneOf(const char* stem, int count);
    void setVolume(engine::Mixer::Group group, const char* setting, float volume, bool save);

    std::future<std::pair<engine::SoundBank, engine::SoundBank>> banksLoading_;
    engine::SoundBank music_;
    engine::SoundBank effects_;
    engine::Mixer mixer_;
    engine::Mixer::Group musicGroup_{};
    engine::Mixer::Group effectsGroup_{};
    std::map<std::string, engine::Mixer::Channel> channels_;
    std::unique_ptr<engine::AudioDevice> device_;
};

}  // namespace kyv
