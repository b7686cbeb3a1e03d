/*
 * Plays clips on SDL_mixer channels. Play decodes a clip on first use, claims a free channel and,
 * for a changed pitch, plays a resampled copy; the channel number it returns is the handle for the
 * volume, pause and stop calls. A claimed channel keeps its slot in mSlots until Stop releases it
 * or Update finds a draining one silent, so Update has to run regularly. Decoded chunks stay
 * cached in mChunks, keyed by clip address, until ForgetClip or the destructor frees them.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioInternal.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tv {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

// The sound libraries print their own complaints while a device is looked for; the engine says
// what came of it in its own words.
class QuietStderr {
public:
    // Points descriptor 2 at /dev/null and keeps a duplicate of the old target in mSaved for the
    // destructor. This works below stdio, so it also silences direct writes, for the whole process
    // while the object lives.
    QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        // Text already buffered must leave before the switch, or it would vanish into /dev/null.
        std::fflush(stderr);
        mSaved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (mSaved >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        if (mSaved >= 0) {
            ::dup2(mSaved, 2);
            ::close(mSaved);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

class MixerAudioDevice final : public AudioDevice {
public:
    // Needs an opened mixer. The actual format is queried because the device may differ from the
    // request, and Resample depends on it.
    MixerAudioDevice() {
        Mix_QuerySpec(&mFrequency, &mFormat, &mChannelsPerFrame);
        mChannels = Mix_AllocateChannels(kFirstChannels);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info(std::string("Audio: SDL_mixer on ") + (driver ? driver : "?") + ", " + std::to_string(mFrequency) + " Hz");
    }

    // Channels stop before the memory they read is freed; the library then shuts down in the
    // reverse order of OpenMixerAudioDevice.
    ~MixerAudioDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [ch, slot] : mSlots) FreePitched(slot);
        for (auto& [clip, chunk] : mChunks)
            if (chunk) Mix_FreeChunk(chunk);
        mChunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSlots.clear();
    }

    AudioBackend kind() const override { return AudioBackend::Mixer; }

    int Play(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume) override {
        Mix_Chunk* chunk = ChunkOf(*clip);
        if (!chunk) return -1;
        const int ch = FreeChannel();
        if (ch < 0) return -1;
        Slot& slot = mSlots[ch];
        slot.clip = clip;
        Mix_Chunk* play = chunk;
        // Pitches within about 0.01 of 1 use the shared chunk. If Resample refuses, the sound
        // plays at its normal pitch instead of failing.
        if (std::abs(pitch - 1.0f) > 0.01f && Resample(*chunk, pitch, slot.pitchedData)) {
            // The chunk points into pitchedData without copying it, so the vector must stay
            // unchanged until FreePitched has freed the chunk.
            slot.pitched = Mix_QuickLoad_RAW(slot.pitchedData.data(), static_cast<Uint32>(slot.pitchedData.size()));
            if (slot.pitched) play = slot.pitched;
        }
        SetVolume(ch, volume);
        if (Mix_PlayChannel(ch, play, loop ? -1 : 0) < 0) {
            Log::Warning(std::string("Audio: cannot play ") + clip->name + ": " + Mix_GetError());
            FreePitched(slot);
            mSlots.erase(ch);
            return -1;
        }
        return ch;
    }

    void SetVolume(int ch, float volume) override {
        if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
    void Pause(int ch) override {
        if (ch >= 0) Mix_Pause(ch);
    }
    void Resume(int ch) override {
        if (ch >= 0) Mix_Resume(ch);
    }

    // With cut the channel is silenced and released at once. Without it a sound still playing
    // rings out, its slot stays claimed, and Update releases it later. A channel without a slot is
    // ignored.
    void Stop(int ch, bool cut) override {
        auto it = mSlots.find(ch);
        if (it == mSlots.end()) return;
        if (cut) Mix_HaltChannel(ch);
        if (!cut && Mix_Playing(ch)) {
            it->second.draining = true;
            return;
        }
        FreePitched(it->second);
        mSlots.erase(it);
    }

    void Update() override {
        for (auto it = mSlots.begin(); it != mSlots.end();) {
            if (it->second.draining && !Mix_Playing(it->first)) {
                FreePitched(it->second);
                it = mSlots.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Failed decodes are cached as null and must be erased too: a later clip at the same address
    // would otherwise inherit the result.
    void ForgetClip(const AudioClip* clip) override {
        auto it = mChunks.find(clip);
        if (it == mChunks.end()) return;
        if (it->second) Mix_FreeChunk(it->second);
        mChunks.erase(it);
    }

private:
    struct Slot { // a channel in use: playing, or ringing out after its clock ended
        std::shared_ptr<AudioClip> clip;
        Mix_Chunk* pitched = nullptr; // resampled copy for a pitch other than 1
        std::vector<uint8_t> pitchedData;
        bool draining = false;
    };

    static void FreePitched(Slot& s) {
        if (s.pitched) Mix_FreeChunk(s.pitched); // stops its channel first
        s.pitched = nullptr;
        s.pitchedData.clear();
    }

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto it = mChunks.find(&clip);
        if (it != mChunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        const auto& bytes = AudioClipAccess::WavBytes(clip);
        if (!bytes.empty()) chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        else if (!AudioClipAccess::File(clip).empty()) chunk = Mix_LoadWAV(AudioClipAccess::File(clip).c_str());
        if (!chunk) Log::Error("Audio: cannot decode " + clip.name + ": " + Mix_GetError());
        mChunks[&clip] = chunk; // a failure is not retried
        return chunk;
    }

    // A channel whose sound has ended stays reserved while its slot exists, since the caller may
    // still use its number.
    int FreeChannel() {
        for (int ch = 0; ch < mChannels; ++ch)
            if (!mSlots.count(ch) && !Mix_Playing(ch)) return ch;
        // The pool doubles from 32 to 64, 128 and at most 256. Growing from 32 makes channel 32
        // the first new one.
        if (mChannels < kMaxChannels) {
            const int first = mChannels;
            mChannels = Mix_AllocateChannels(std::min(kMaxChannels, mChannels * 2));
            if (mChannels > first) return first;
        }
        if (!mWarnedChannels) {
            mWarnedChannels = true;
            Log::Warning("Audio: all " + std::to_string(mChannels) + " channels busy; further sounds are silent");
        }
        return -1;
    }

    // A copy of a 16-bit chunk played faster or slower (linear interpolation).
    bool Resample(const Mix_Chunk& src, float pitch, std::vector<uint8_t>& out) const {
        if (mFormat != AUDIO_S16SYS || mChannelsPerFrame < 1) return false;
        const size_t ch = static_cast<size_t>(mChannelsPerFrame);
        const size_t frames = src.alen / (2 * ch);
        if (frames < 2) return false;
        const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / pitch));
        out.assign(outFrames * ch * 2, 0);
        const auto* in = reinterpret_cast<const int16_t*>(src.abuf);
        auto* o = reinterpret_cast<int16_t*>(out.data());
        for (size_t f = 0; f < outFrames; ++f) {
            // At pitch 1.5, output frame 3 reads position 4.5, halfway between source frames 4 and
            // 5. At pitch 0.5 with 1000 source frames, output frame 1999 gives 999.5; i is held at
            // 998 and t at 1, so it repeats the last frame and never reads past the end.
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

    std::map<int, Slot> mSlots;
    std::map<const AudioClip*, Mix_Chunk*> mChunks;
    int mChannels = 0;
    int mFrequency = 0, mChannelsPerFrame = 0;
    Uint16 mFormat = 0;
    bool mWarnedChannels = false;
};

} // namespace

std::unique_ptr<AudioDevice> OpenMixerAudioDevice() {
    {
        // The inner block ends the silence before the device is built, so the constructor's log
        // line can reach stderr.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    return std::make_unique<MixerAudioDevice>();
}

} // namespace tv
