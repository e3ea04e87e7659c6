#include "engine/render/desktop_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/quiet_stderr.h"

namespace engine {

namespace {
/// Loud enough to hear over the world, far from clipping at full volume.
constexpr float kToneLevel = 0.12f;
}  // namespace

DesktopAudio::DesktopAudio() {
    if (open()) return;
    const std::string why = SDL_GetError();
    // Silence through SDL's dummy driver: the game runs the same, just unheard.
    Log::warning("audio: no sound device (" + why + "); running silent");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    open();
}

bool DesktopAudio::open() {
    bool opened = false;
    withStderrSilenced([this, &opened] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &DesktopAudio::fill;
        want.userdata = this;
        SDL_AudioSpec got{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (device_ == 0) {
            const std::string error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetError("%s", error.c_str());
            return;
        }
        sampleRate_ = got.freq;
        SDL_PauseAudioDevice(device_, 0);
        opened = true;
    });
    return opened;
}

DesktopAudio::~DesktopAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopAudio::fill(void* self, std::uint8_t* stream, int bytes) {
    auto& audio = *static_cast<DesktopAudio*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = bytes / static_cast<int>(sizeof(float));
    const float rpm = audio.rpm_.load();
    const float gain = std::clamp(audio.volume_.load(), 0.0f, 1.0f) * kToneLevel;
    // Four-stroke firing: two pulses per revolution per pair of cylinders.
    const double hz = std::clamp(static_cast<double>(rpm) / 60.0 * 2.0, 0.0, 2000.0);
    const double step = 2.0 * 3.141592653589793 * hz / audio.sampleRate_;
    for (int i = 0; i < samples; ++i) {
        if (rpm <= 0.0f || gain <= 0.0f) {
            out[i] = 0.0f;
            continue;
        }
        // A rough, buzzy tone: the fundamental plus a little of its second harmonic.
        const double s = std::sin(audio.phase_) + 0.35 * std::sin(2.0 * audio.phase_);
        out[i] = static_cast<float>(s) * gain * 0.75f;
        audio.phase_ = std::fmod(audio.phase_ + step, 2.0 * 3.141592653589793);
    }
}

}  // namespace engine
