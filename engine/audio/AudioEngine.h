#pragma once
// Sound: clips, sources, the listener's master volume.
//
// Backends: SDL2_mixer, or the null backend, which plays silently but keeps time, so
// AudioSource::isPlaying and time answer as they would with sound. Headless runs use the null
// backend; when the sound device cannot be opened the engine says so in one log line and
// falls back to it. Both backends count playing time the same way (Update's dt × pitch).
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

enum class AudioBackend { Closed, Null, Mixer };

class AudioEngine {
public:
    // headless: the null backend. Otherwise SDL_mixer, or the null backend when no device opens.
    static AudioBackend Open(bool headless);
    static void Close();
    static AudioBackend backend();
    // Advances play positions, ends finished sounds, applies volumes. Real (unscaled) seconds.
    static void Update(float dt);
    // Sounds playing now (one-shots included).
    static int playingCount();
};

// A sound: decoded by SDL_mixer when it is open; its length is known either way.
class AudioClip : public Resource {
public:
    ~AudioClip() override;
    float length() const { return mLength; } // seconds
    int frequency() const { return mFrequency; }
    int channels() const { return mChannels; }

    // WAV (PCM 8/16/24/32-bit, float) or Ogg Vorbis file. nullptr (logged) when unreadable.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file);
    // Generated sound: interleaved 16-bit samples. nullptr (logged) for a bad rate or channel count.
    static std::shared_ptr<AudioClip> FromSamples(int sampleRate, int channels, std::vector<int16_t> samples,
                                                  const std::string& name = "generated");

private:
    friend struct AudioClipAccess;
    float mLength = 0.0f;
    int mFrequency = 0;
    int mChannels = 0;
    std::string mFile;              // decoded from here by the mixer
    std::vector<uint8_t> mWavBytes; // generated clips: a WAV image
};

// Master volume of everything heard, 0..1.
class AudioListener : public Component {
    TV_COMPONENT(AudioListener)
public:
    static float volume;
    template <class B>
    static void Reflect(B&) {}
};

class AudioSource : public Component {
    TV_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback speed, 0.05..3
    bool loop = false;
    bool playOnAwake = true; // plays when enabled
    bool mute = false;

    // (Re)starts the clip from its start; a paused source goes on.
    void Play();
    void Stop(); // the clip and the one-shots
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // The clip or a one-shot is playing (not while paused).
    bool isPlaying() const;
    // Seconds into the clip (0 when not playing).
    float time() const;
    float clipLength() const { return clip ? clip->length() : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    template <class B>
    static void Reflect(B& b) {
        b.Field("clip", &AudioSource::clip);
        b.Custom("volume", [](AudioSource* s, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0 || j.get<float>() > 1) return false;
            s->volume = j.get<float>();
            return true;
        });
        b.Custom("pitch", [](AudioSource* s, const Json& j, LoadContext&) {
            if (!j.is_number() || j.get<float>() < 0.05f || j.get<float>() > 3) return false;
            s->pitch = j.get<float>();
            return true;
        });
        b.Field("loop", &AudioSource::loop);
        b.Field("playOnAwake", &AudioSource::playOnAwake);
        b.Field("mute", &AudioSource::mute);
    }
};

// Registers AudioSource and AudioListener and the ".wav"/".ogg" clip loaders.
void RegisterAudioTypes();

} // namespace tv
