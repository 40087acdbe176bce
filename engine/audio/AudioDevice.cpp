/*
 * Connects a mixer to an SDL output device, which pulls samples through a callback on its own
 * thread. The constructor opens the device only if output was enabled beforehand, and any failure
 * leaves `device_` at 0, which the destructor reads as nothing to undo. The callback holds a bare
 * pointer to the mixer, so the mixer must outlive this object.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool outputEnabled = false;

/// Without a sound card the system's audio library writes a screenful to the terminal while it looks for one.
class QuietTerminal {
public:
    // `terminal_` is initialised before this body runs, so it holds the real stderr by the time
    // that is replaced.
    QuietTerminal() {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    ~QuietTerminal() {
        dup2(terminal_, STDERR_FILENO);
        close(terminal_);
    }

private:
    int terminal_ = dup(STDERR_FILENO);
};

}  // namespace

void AudioDevice::setOutputEnabled(bool enabled) { outputEnabled = enabled; }

AudioDevice::AudioDevice(Mixer& mixer) {
    if (!outputEnabled) {
        return;
    }
    const QuietTerminal quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info("no sound: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.userdata = &mixer;
    wanted.callback = [](void* source, Uint8* stream, int bytes) {
        // SDL counts in bytes: 1024 mono float samples arrive as 4096.
        static_cast<Mixer*>(source)->mix({reinterpret_cast<float*>(stream), bytes / sizeof(float)});
    };
    // The last 0 allows no change to the wanted format, so SDL converts where the hardware differs
    // and the callback can count on mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        log::info("no sound: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused; the callback starts asking for samples from here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace engine
