#pragma once
// The desktop's sound output: SDL audio at the game's master volume. The only
// sound so far is a plain engine tone whose pitch follows the engine's rpm; it is
// silent until someone reports an rpm above zero.

#include <atomic>
#include <cstdint>

namespace engine {

class DesktopAudio {
public:
    /// Opens the default output; without one the game runs silent through SDL's
    /// dummy driver (one warning line; the sound libraries' own noise is kept off stderr).
    DesktopAudio();
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    /// 0..1, read by the audio thread on its next buffer.
    void setMasterVolume(float volume) { volume_.store(volume); }
    /// Revolutions per minute of the player's engine; 0 silences the tone.
    void setEngineRpm(float rpm) { rpm_.store(rpm); }

private:
    /// Opens the device with stderr silenced; false with SDL's error set.
    bool open();
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    int sampleRate_ = 48000;
    double phase_ = 0.0;  // audio thread only
    std::atomic<float> volume_{1.0f};
    std::atomic<float> rpm_{0.0f};
};

}  // namespace engine
