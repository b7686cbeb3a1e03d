#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioInternal.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tv {

float AudioListener::volume = 1.0f;

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

struct Voice {
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    float time = 0.0f;
    // Mixer only.
    int channel = -1;
    Mix_Chunk* pitched = nullptr; // resampled copy for a pitch other than 1
    std::vector<uint8_t> pitchedData;
};

// A sound that has ended by the clock but may still be audible for a moment.
struct Draining {
    int channel;
    Mix_Chunk* pitched;
    std::vector<uint8_t> pitchedData;
    std::shared_ptr<AudioClip> clip;
};

struct Engine {
    AudioBackend backend = AudioBackend::Closed;
    std::vector<Voice> voices;
    std::vector<Draining> draining;
    std::map<const AudioClip*, Mix_Chunk*> chunks;
    int channels = 0;
    int deviceFrequency = 0, deviceChannels = 0;
    Uint16 deviceFormat = 0;
    bool warnedChannels = false;
};

Engine& E() {
    static Engine* e = new Engine();
    return *e;
}

bool Mixer() { return E().backend == AudioBackend::Mixer; }

Mix_Chunk* ChunkOf(const AudioClip& clip) {
    Engine& e = E();
    auto it = e.chunks.find(&clip);
    if (it != e.chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const auto& bytes = AudioClipAccess::WavBytes(clip);
    if (!bytes.empty()) chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    else if (!AudioClipAccess::File(clip).empty()) chunk = Mix_LoadWAV(AudioClipAccess::File(clip).c_str());
    if (!chunk) Log::Error("Audio: cannot decode " + clip.name + ": " + Mix_GetError());
    e.chunks[&clip] = chunk; // a failure is not retried
    return chunk;
}

bool Claimed(int ch) {
    for (auto& v : E().voices)
        if (v.channel == ch) return true;
    for (auto& d : E().draining)
        if (d.channel == ch) return true;
    return false;
}

int FreeChannel() {
    Engine& e = E();
    for (int ch = 0; ch < e.channels; ++ch)
        if (!Claimed(ch) && !Mix_Playing(ch)) return ch;
    if (e.channels < kMaxChannels) {
        const int first = e.channels;
        e.channels = Mix_AllocateChannels(std::min(kMaxChannels, e.channels * 2));
        if (e.channels > first) return first;
    }
    if (!e.warnedChannels) {
        e.warnedChannels = true;
        Log::Warning("Audio: all " + std::to_string(e.channels) + " channels busy; further sounds are silent");
    }
    return -1;
}

float VolumeOf(const Voice& v) {
    if (!v.source || v.source->mute) return 0.0f;
    return std::clamp(v.source->volume * v.volumeScale * AudioListener::volume, 0.0f, 1.0f);
}

void ApplyVolume(const Voice& v) {
    if (v.channel >= 0) Mix_Volume(v.channel, static_cast<int>(std::lround(VolumeOf(v) * MIX_MAX_VOLUME)));
}

// A copy of a 16-bit chunk played faster or slower (linear interpolation).
bool Resample(const Mix_Chunk& src, float pitch, std::vector<uint8_t>& out) {
    Engine& e = E();
    if (e.deviceFormat != AUDIO_S16SYS || e.deviceChannels < 1) return false;
    const size_t ch = static_cast<size_t>(e.deviceChannels);
    const size_t frames = src.alen / (2 * ch);
    if (frames < 2) return false;
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
    out.assign(outFrames * ch * 2, 0);
    const auto* in = reinterpret_cast<const int16_t*>(src.abuf);
    auto* o = reinterpret_cast<int16_t*>(out.data());
    for (size_t f = 0; f < outFrames; ++f) {
        const double x = static_cast<double>(f) * pitch;
        const size_t i = std::min(static_cast<size_t>(x), frames - 2);
        const double t = std::min(1.0, x - static_cast<double>(i));
        for (size_t c = 0; c < ch; ++c) {
            const double a = in[i * ch + c], b = in[(i + 1) * ch + c];
            o[f * ch + c] = static_cast<int16_t>(a + (b - a) * t);
        }
    }
    return true;
}

void StartOnMixer(Voice& v) {
    Mix_Chunk* chunk = ChunkOf(*v.clip);
    if (!chunk) return;
    const int ch = FreeChannel();
    if (ch < 0) return;
    Mix_Chunk* play = chunk;
    if (std::abs(v.pitch - 1.0f) > 0.01f && Resample(*chunk, v.pitch, v.pitchedData)) {
        v.pitched = Mix_QuickLoad_RAW(v.pitchedData.data(), static_cast<Uint32>(v.pitchedData.size()));
        if (v.pitched) play = v.pitched;
    }
    v.channel = ch;
    ApplyVolume(v);
    if (Mix_PlayChannel(ch, play, v.loop ? -1 : 0) < 0) {
        Log::Warning(std::string("Audio: cannot play ") + v.clip->name + ": " + Mix_GetError());
        v.channel = -1;
    }
}

void FreePitched(Mix_Chunk*& chunk, std::vector<uint8_t>& data) {
    if (chunk) Mix_FreeChunk(chunk); // stops its channel first
    chunk = nullptr;
    data.clear();
}

// The clock ended it (or it was stopped). Stopped sounds are cut; ended ones may ring out.
void Retire(Voice& v, bool cut) {
    if (v.channel >= 0) {
        if (cut) Mix_HaltChannel(v.channel);
        if (!cut && Mix_Playing(v.channel)) {
            E().draining.push_back({v.channel, v.pitched, std::move(v.pitchedData), v.clip});
            v.pitched = nullptr;
        }
    }
    FreePitched(v.pitched, v.pitchedData);
    v.channel = -1;
}

void StartVoice(AudioSource* source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale) {
    Voice v;
    v.source = source;
    v.clip = clip;
    v.oneShot = oneShot;
    v.loop = !oneShot && source->loop;
    v.volumeScale = std::max(0.0f, volumeScale);
    v.pitch = std::clamp(source->pitch, 0.05f, 3.0f);
    if (Mixer()) StartOnMixer(v);
    E().voices.push_back(std::move(v));
}

template <class Pred>
void StopVoices(Pred pred) {
    auto& vs = E().voices;
    for (auto& v : vs)
        if (pred(v)) Retire(v, true);
    std::erase_if(vs, pred);
}

} // namespace

namespace audio_detail {
void ForgetClip(const AudioClip* clip) {
    Engine& e = E();
    auto it = e.chunks.find(clip);
    if (it == e.chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);
    e.chunks.erase(it);
}
} // namespace audio_detail

AudioBackend AudioEngine::Open(bool headless) {
    Engine& e = E();
    if (e.backend != AudioBackend::Closed) Close();
    if (headless) {
        e.backend = AudioBackend::Null;
        return e.backend;
    }
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) {
        Log::Warning("Audio: no sound device (" + why + "); sounds play silently");
        e.backend = AudioBackend::Null;
        return e.backend;
    }
    Mix_QuerySpec(&e.deviceFrequency, &e.deviceFormat, &e.deviceChannels);
    e.channels = Mix_AllocateChannels(kFirstChannels);
    e.warnedChannels = false;
    e.backend = AudioBackend::Mixer;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: SDL_mixer on ") + (driver ? driver : "?") + ", " + std::to_string(e.deviceFrequency) +
              " Hz");
    return e.backend;
}

void AudioEngine::Close() {
    Engine& e = E();
    if (e.backend == AudioBackend::Mixer) {
        Mix_HaltChannel(-1);
        for (auto& v : e.voices) {
            v.channel = -1;
            FreePitched(v.pitched, v.pitchedData);
        }
        for (auto& d : e.draining) FreePitched(d.pitched, d.pitchedData);
        for (auto& [clip, chunk] : e.chunks)
            if (chunk) Mix_FreeChunk(chunk);
        e.chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    e.voices.clear();
    e.draining.clear();
    e.channels = 0;
    e.backend = AudioBackend::Closed;
}

AudioBackend AudioEngine::backend() { return E().backend; }

int AudioEngine::playingCount() {
    int n = 0;
    for (auto& v : E().voices) n += v.paused ? 0 : 1;
    return n;
}

void AudioEngine::Update(float dt) {
    Engine& e = E();
    if (!(dt > 0.0f)) dt = 0.0f;
    for (auto& v : e.voices) {
        if (v.paused) continue;
        const float len = v.clip->length();
        v.time += dt * v.pitch;
        if (v.loop && len > 0.0f) v.time = std::fmod(v.time, len);
        ApplyVolume(v);
    }
    auto ended = [](const Voice& v) { return !v.paused && !(v.loop && v.clip->length() > 0.0f) && v.time >= v.clip->length(); };
    for (auto& v : e.voices)
        if (ended(v)) Retire(v, false);
    std::erase_if(e.voices, ended);
    if (Mixer()) {
        for (auto& d : e.draining)
            if (!Mix_Playing(d.channel)) FreePitched(d.pitched, d.pitchedData), d.channel = -1;
        std::erase_if(e.draining, [](const Draining& d) { return d.channel < 0; });
    }
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::Play() {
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
            if (v.channel >= 0) Mix_Pause(v.channel);
        }
}

void AudioSource::UnPause() {
    for (auto& v : E().voices)
        if (v.source == this && v.paused) {
            v.paused = false;
            if (v.channel >= 0) Mix_Resume(v.channel);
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
    for (auto& v : E().voices)
        if (v.source == this && !v.oneShot) return v.time;
    return 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

AudioSource::~AudioSource() { Stop(); }

void RegisterAudioTypes() {
    Types::Add<AudioSource>();
    Types::Add<AudioListener>();
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& file, const std::string&) {
        return AudioClip::LoadFile(file);
    });
}

} // namespace tv
