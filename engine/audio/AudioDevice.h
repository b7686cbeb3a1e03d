#pragma once
// The sound device under the audio engine, chosen when the engine opens: the mixer when a device
// opens, else the null device. The engine keeps every sound's clock itself, so what the game asks
// (is playing, time) answers the same on both; the device only makes the sound heard.
#include "engine/audio/AudioEngine.h"

#include <memory>
#include <string>

namespace tv {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioBackend kind() const = 0;
    // Starts a clip; a handle for the calls below, or -1 when nothing will be heard.
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    // cut: silent at once; else a sound whose clock has ended may ring out its last moment.
    virtual void Stop(int voice, bool cut) = 0;
    // Once a frame: lets go of sounds that have rung out.
    virtual void Update() = 0;
    // The clip goes away: drop what was decoded from it.
    virtual void ForgetClip(const AudioClip* clip) = 0;
};

// Plays nothing and answers every call.
std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// The SDL_mixer device; nullptr when no sound device opens. Opening prints nothing.
std::unique_ptr<AudioDevice> OpenMixerAudioDevice();

} // namespace tv
