/*
 * Keeps one voice per started sound in a shared list and runs each voice's clock itself, so play
 * state does not depend on what the device does. AudioSource finds its voices there by comparing
 * source pointers. Update advances the clocks, passes volumes on and removes what has ended. The
 * list has no lock, so the calls have to come from one thread.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioInternal.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace tv {

float AudioListener::volume = 1.0f;

namespace {

// source is a plain pointer, kept valid because an AudioSource removes its voices when destroyed.
// The shared clip stays alive as long as the voice.
struct Voice {
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    float time = 0.0f;
    int handle = -1; // the device's, -1 when it plays nothing
};

struct Engine {
    std::unique_ptr<AudioDevice> device;
    std::vector<Voice> voices;
};

// Never deleted, so sources and clips destroyed while the program exits can still reach it.
Engine& E() {
    static Engine* e = new Engine();
    return *e;
}

float VolumeOf(const Voice& v) {
    if (!v.source || v.source->mute) return 0.0f;
    // Source volume 0.5, scale 3 and master 1 make 1.5, which is clamped to 1.
    return std::clamp(v.source->volume * v.volumeScale * AudioListener::volume, 0.0f, 1.0f);
}

// The clock ended it (or it was stopped). Stopped sounds are cut; ended ones may ring out.
void Retire(Voice& v, bool cut) {
    if (v.handle >= 0 && E().device) E().device->Stop(v.handle, cut);
    v.handle = -1;
}

void StartVoice(AudioSource* source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale) {
    Voice v;
    v.source = source;
    v.clip = clip;
    v.oneShot = oneShot;
    v.loop = !oneShot && source->loop;
    v.volumeScale = std::max(0.0f, volumeScale);
    // Pitch and loop are fixed here for the voice's whole life, while volume is worked out again
    // in each update. Code can set pitch freely, hence the clamp.
    v.pitch = std::clamp(source->pitch, 0.05f, 3.0f);
    if (E().device) v.handle = E().device->Play(v.clip, v.pitch, v.loop, VolumeOf(v));
    E().voices.push_back(std::move(v));
}

template <class Pred>
void StopVoices(Pred pred) {
    // The device is told before the entries go, since their handles are lost with them.
    auto& vs = E().voices;
    for (auto& v : vs)
        if (pred(v)) Retire(v, true);
    std::erase_if(vs, pred);
}

} // namespace

namespace audio_detail {
void ForgetClip(const AudioClip* clip) {
    if (E().device) E().device->ForgetClip(clip);
}
} // namespace audio_detail

AudioBackend AudioEngine::Open(bool headless) {
    Engine& e = E();
    if (e.device) Close();
    if (!headless) e.device = OpenMixerAudioDevice();
    if (!e.device) {
        if (!headless) Log::Warning("Audio: no sound device could be opened; the game plays without sound");
        e.device = MakeNullAudioDevice();
    }
    return e.device->kind();
}

void AudioEngine::Close() {
    Engine& e = E();
    // The device goes before the voices: dropping a voice may destroy its clip, whose destructor
    // then finds no device to call.
    for (auto& v : e.voices) v.handle = -1;
    e.device.reset();
    e.voices.clear();
}

AudioBackend AudioEngine::backend() { return E().device ? E().device->kind() : AudioBackend::Closed; }

int AudioEngine::playingCount() {
    int n = 0;
    for (auto& v : E().voices) n += v.paused ? 0 : 1;
    return n;
}

void AudioEngine::Update(float dt) {
    Engine& e = E();
    // Written this way round, the test also turns NaN into 0.
    if (!(dt > 0.0f)) dt = 0.0f;
    for (auto& v : e.voices) {
        if (v.paused) continue;
        const float len = v.clip->length();
        v.time += dt * v.pitch;
        // In a 2-second loop, a clock at 2.3 carries on from 0.3.
        if (v.loop && len > 0.0f) v.time = std::fmod(v.time, len);
        if (v.handle >= 0 && e.device) e.device->SetVolume(v.handle, VolumeOf(v));
    }
    // A looping clip of length 0 cannot wrap, so it ends like a plain sound. The same test picks
    // the voices to retire and to erase, and paused ones are left alone.
    auto ended = [](const Voice& v) { return !v.paused && !(v.loop && v.clip->length() > 0.0f) && v.time >= v.clip->length(); };
    for (auto& v : e.voices)
        if (ended(v)) Retire(v, false);
    std::erase_if(e.voices, ended);
    if (e.device) e.device->Update();
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
    // Comes first so that paused one-shots go on; the clip's own voice is then cut. This happens
    // even if no clip is set or the source is disabled.
    UnPause();
    StopVoices([this](const Voice& v) { return v.source == this && !v.oneShot; });
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on " + (gameObject() ? gameObject()->name : std::string("?")));
        return;
    }
    StartVoice(this, clip, false, 1.0f);
}

void AudioSource::Stop() {
    StopVoices([this](const Voice& v) { return v.source == this; });
}

void AudioSource::Pause() {
    for (auto& v : E().voices)
        if (v.source == this && !v.paused) {
            v.paused = true;
            if (v.handle >= 0 && E().device) E().device->Pause(v.handle);
        }
}

void AudioSource::UnPause() {
    for (auto& v : E().voices)
        if (v.source == this && v.paused) {
            v.paused = false;
            if (v.handle >= 0 && E().device) E().device->Resume(v.handle);
        }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("Audio: PlayOneShot without a clip on " + (gameObject() ? gameObject()->name : std::string("?")));
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio: cannot play a disabled audio source on " + (gameObject() ? gameObject()->name : std::string("?")));
        return;
    }
    StartVoice(this, oneShot, true, volumeScale);
}

bool AudioSource::isPlaying() const {
    for (auto& v : E().voices)
        if (v.source == this && !v.paused) return true;
    return false;
}

float AudioSource::time() const {
    // Play removes the earlier clip voice before it starts another, so at most one matches.
    for (auto& v : E().voices)
        if (v.source == this && !v.oneShot) return v.time;
    return 0.0f;
}

void AudioSource::OnEnable() {
    // Disabling has stopped the sound, so enabling again starts the clip from the beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Voices point back to this source and must not outlive it.
AudioSource::~AudioSource() { Stop(); }

void RegisterAudioTypes() {
    Types::Add<AudioSource>();
    Types::Add<AudioListener>();
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& file, const std::string&) {
        return AudioClip::LoadFile(file);
    });
}

} // namespace tv
