/*
 * Plays the music and the sound effects by name from two sound banks, through one mixer with a
 * gain group for each kind. Start-up only launches the reading of the banks, so the first call
 * that plays something may block until both have arrived. Every sound then takes the same path:
 * its name is looked up in a bank, an earlier playback of that name is stopped, and the new
 * channel is remembered under the name. The methods named after game actions only choose the
 * sound's name.
 */
#include "foundation/SoundSystem.h"

#include "engine/core/Random.h"
#include "engine/io/Settings.h"
#include "foundation/Common.h"

namespace kyv {
namespace {

constexpr const char* kMusic = "bgm";
constexpr Mixer::Loop kMusicLoop{321252, 5062700};

/// The number of the sound, by the kind of ground and by the rock's item id.
const std::map<int, int> hoeTypeMap = {{2, 1}, {5, 2}, {1, 3}};
const std::map<int, int> mineTypeMap = {{29001, 1}, {29003, 2}, {29004, 2}, {29007, 3},
                                        {29010, 3}, {29011, 4}, {29012, 4}};

// Owns the one object; instance is a plain pointer to the same object and has to be cleared along
// with it.
std::unique_ptr<SoundSystem> owner;

}  // namespace

void SoundSystem::init() {
    if (!instance) {
        owner = std::make_unique<SoundSystem>();
        instance = owner.get();
        instance->classInit();
    }
}

// Destroying the object also destroys the future, which waits for the reading thread if that is
// still at work.
void SoundSystem::release() {
    instance = nullptr;
    owner.reset();
}

void SoundSystem::classInit() {
    // Read on a thread of their own, since the start waits for nothing that they hold: the music alone is 10 MB. Where
    // no thread can be started, they are read when the first sound waits for them.
    banksLoading_ = std::async(std::launch::async | std::launch::deferred,
                               [] { return std::pair(SoundBank::load("bgm.fsb"), SoundBank::load("fx.fsb")); });
    musicGroup_ = mixer_.addGroup();
    effectsGroup_ = mixer_.addGroup();
    // The device is declared last in the class, so it is destroyed before the mixer that it was
    // built on.
    device_ = std::make_unique<AudioDevice>(mixer_);
}

float SoundSystem::getBgmVolume() const { return std::sqrt(mixer_.gain(musicGroup_)); }
float SoundSystem::getSeVolume() const { return std::sqrt(mixer_.gain(effectsGroup_)); }
void SoundSystem::setBgmVolume(float volume, bool save) { setVolume(musicGroup_, "bgmvolume", volume, save); }
void SoundSystem::setSeVolume(float volume, bool save) { setVolume(effectsGroup_, "sevolume", volume, save); }

void SoundSystem::setVolume(Mixer::Group group, const char* setting, float volume, bool save) {
    // The getters take the square root to undo this: a slider at 0.5 gives a gain of 0.25 and
    // reads back as 0.5. Without save, the stored setting keeps its old value.
    mixer_.setGain(group, volume * volume);
    if (save) {
        settings::setFloat(setting, volume);
    }
}

void SoundSystem::play(const SoundBank& bank, Mixer::Group group, const std::string& name,
                       std::optional<Mixer::Loop> loop) {
    std::shared_ptr<const Sound> sound = bank.find(name);
    if (!sound) {
        return;
    }
    // Keeps a name to one channel at a time. An unknown name has already returned above, so it
    // stops nothing.
    if (const auto earlier = channels_.find(name); earlier != channels_.end()) {
        mixer_.stop(earlier->second);
    }
    if (const std::optional<Mixer::Channel> channel = mixer_.play(std::move(sound), group, loop)) {
        channels_[name] = *channel;
    } else {
        log::warning("no free channel for the sound {}", name);
    }
}

void SoundSystem::awaitBanks() {
    // The future is valid only until get() has been called, so the banks are moved in once and
    // later calls pass straight through.
    if (banksLoading_.valid()) {
        std::tie(music_, effects_) = banksLoading_.get();
    }
}

void SoundSystem::playBgm() {
    awaitBanks();
    play(music_, musicGroup_, kMusic, kMusicLoop);
}

void SoundSystem::playSound(const std::string& name) {
    awaitBanks();
    play(effects_, effectsGroup_, name, std::nullopt);
}

void SoundSystem::stopBgm() {
    // Does not wait for the banks: music that was never started has no entry here, and there is
    // nothing to stop.
    if (const auto channel = channels_.find(kMusic); channel != channels_.end()) {
        mixer_.stop(channel->second);
    }
}

void SoundSystem::playOneOf(const char* stem, int count) {
    playSound(fmt::format("{}{}", stem, Random::shared().between(1, count)));
}

void SoundSystem::update() { mixer_.update(); }
void SoundSystem::suspend() { mixer_.setSuspended(true); }
void SoundSystem::resume() { mixer_.setSuspended(false); }

void SoundSystem::hoe(int type) {
    // Unlisted ground falls back to number 0, so type 5 plays "add_dirt2" and type 9 "add_dirt0".
    // In mine(), an unlisted rock stays silent instead.
    const auto number = hoeTypeMap.find(type);
    playSound(fmt::format("add_dirt{}", number == hoeTypeMap.end() ? 0 : number->second));
}

void SoundSystem::mine(int rockItemId) {
    if (const auto number = mineTypeMap.find(rockItemId); number != mineTypeMap.end()) {
        playSound(fmt::format("tool_rock_hit{}", number->second));
    }
}

void SoundSystem::grassDie(int) { playOneOf("cut_grass", 4); }
void SoundSystem::fishExclamation() { playSound("fish_up"); }
void SoundSystem::sickle() { playOneOf("mowing", 2); }
void SoundSystem::watercan() { playOneOf("sashuiqi", 2); }
void SoundSystem::seed() { playSound("seed"); }
void SoundSystem::shovel() { playSound("shovel1"); }
void SoundSystem::grassWalk() { playSound("step_grasses1"); }
void SoundSystem::hack(int number) { playSound(fmt::format("tool_cut_tree{}", number)); }
void SoundSystem::harvest() { playOneOf("pick", 4); }
void SoundSystem::drink() { playSound("role_drink"); }
void SoundSystem::fishUp() { playSound("role_fish"); }
void SoundSystem::eat() { playSound("role_eat"); }
void SoundSystem::characterSelect() { playSound("role_pick"); }
void SoundSystem::swing() { playSound("role_weapon"); }

}  // namespace kyv
