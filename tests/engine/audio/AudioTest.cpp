/*
 * Exercises clip loading, playback and backend selection with small WAV and Ogg files built in
 * memory. Playback advances only through explicit AudioEngine::Update(seconds) calls, so each test
 * states how much time has passed and checks isPlaying, time and playingCount. The fixture opens
 * the engine with Open(true); tests that want Open(false) close it first and set SDL_AUDIODRIVER
 * before reopening, because the driver is chosen while opening. Engine, scene, log capture and
 * environment are process-wide state, which is why SetUp and TearDown reset them around each test.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "support/TempDir.h"

using namespace tv;

namespace {

// Builds a whole PCM WAV file as bytes. The sample count is per channel: Wav(22050, 2, 16, 11025)
// has 4-byte blocks, 44100 data bytes and lasts 0.5 s.
std::string Wav(int rate, int channels, int bits, int frames) {
    std::string d;
    // RIFF fields are little-endian, so both helpers write the low byte first whatever the host's
    // byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) d += static_cast<char>(v >> (8 * i));
    };
    auto u16 = [&](uint32_t v) {
        d += static_cast<char>(v);
        d += static_cast<char>(v >> 8);
    };
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    const uint32_t data = block * static_cast<uint32_t>(frames);
    d += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 12 for the LIST chunk, 24 for
    // fmt, 8 for the data header, then the samples. Adding or removing a chunk means changing this
    // sum.
    u32(36 + data + 12);
    d += "WAVE";
    d += "LIST"; // a chunk to skip
    u32(4);
    d += "INFO";
    d += "fmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * block);
    u16(block);
    u16(static_cast<uint32_t>(bits));
    d += "data";
    u32(data);
    // The mask keeps each byte within 0 to 63, so 16-bit samples stay positive and well below full
    // scale.
    for (uint32_t i = 0; i < data; ++i) d += static_cast<char>((i * 37) & 0x3f);
    return d;
}

// The pages an Ogg Vorbis reader needs for the length: the identification header and a last
// page with the final granule position.
std::string OggHeaders(int rate, int channels, int64_t lastGranule) {
    auto page = [](int64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += '\x02';
        for (int i = 0; i < 8; ++i) p += static_cast<char>(granule >> (8 * i));
        // The explicit length keeps the two zero bytes, which would otherwise end the string.
        p += std::string("\x34\x12\0\0", 4);                                      // serial
        p += std::string(8, '\0');                                                // sequence, crc
        // One segment whose length is the next byte, so a packet must stay under 255 bytes; these
        // two are 30 and 20. The checksum above is left zero, which suits only a reader that does
        // not verify it.
        p += '\x01';
        p += static_cast<char>(packet.size());
        return p + packet;
    };
    std::string id = "\x01vorbis";
    id += std::string(4, '\0');
    id += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i) id += static_cast<char>(rate >> (8 * i));
    id += std::string(12, '\0');
    id += '\xb8';
    id += '\x01';
    // Length is the last granule position divided by the rate: 66150 / 22050 gives 3 s. The second
    // packet is filler and cannot be decoded as sound.
    return page(0, id) + page(lastGranule, std::string(20, 'x'));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Drops whatever scene an earlier test left before the engine is opened afresh.
        SceneManager::Reset();
        AudioEngine::Open(true);
        AudioListener::volume = 1.0f;
        scene = SceneManager::NewEmptyScene("T");
        std::filesystem::create_directories(dir / "Resources" / "Sounds");
    }
    void TearDown() override {
        // The scene goes first, so its sources are gone before the engine they play through
        // closes.
        SceneManager::Reset();
        AudioEngine::Close();
        // The variable outlives a test, so a driver picked by one would otherwise carry over to
        // the next.
        unsetenv("SDL_AUDIODRIVER");
        Resources::ClearCache();
    }
    // playOnAwake is set after AddComponent, so it takes effect at a later enable and the source
    // returned here is still silent.
    AudioSource* Source(bool playOnAwake = false) {
        auto* s = scene->CreateRoot("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        return s;
    }
    // One second of mono silence-ish noise at 8 kHz.
    static std::shared_ptr<AudioClip> Second() {
        // A 40-sample ramp from -6000 to 5700, repeated 200 times a second. Its 8000 samples make
        // exactly one second, which the timings in the tests rely on.
        std::vector<int16_t> s(8000);
        for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 40) * 300 - 6000);
        return AudioClip::FromSamples(8000, 1, std::move(s), "Second");
    }
    Scene* scene = nullptr;
    tvtest::TempDir folder{"audio"};
    // Initialised from folder, so it has to be declared after it.
    std::filesystem::path dir = folder.path();
};

TEST_F(AudioTest, NullBackendPlaysForTheClipLength) {
    auto* src = Source();
    src->clip = Second();
    ASSERT_NE(src->clip, nullptr);
    EXPECT_FLOAT_EQ(src->clipLength(), 1.0f);
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    AudioEngine::Update(0.6f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.6f, 1e-5f);
    // 0.6 + 0.5 = 1.1 s, past the one-second end. The source stops by itself and no longer counts
    // as playing.
    AudioEngine::Update(0.5f);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioEngine::playingCount(), 0);

    src->pitch = 2.0f; // twice as fast: half as long
    src->Play();
    // Clip time runs at pitch times real time: 0.45 s covers 0.9 s of the clip, and 0.55 s covers
    // 1.1 s and ends it.
    AudioEngine::Update(0.45f);
    EXPECT_TRUE(src->isPlaying());
    AudioEngine::Update(0.1f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndCountAsPlaying) {
    auto* src = Source();
    auto shot = AudioClip::FromSamples(8000, 1, std::vector<int16_t>(2000), "Shot"); // 0.25 s
    src->PlayOneShot(shot, 0.5f);
    src->PlayOneShot(shot);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(AudioEngine::playingCount(), 2);
    EXPECT_FLOAT_EQ(src->time(), 0.0f); // one-shots are not the clip
    AudioEngine::Update(0.3f);
    EXPECT_FALSE(src->isPlaying());

    src->clip = Second();
    src->Play();
    src->PlayOneShot(shot);
    // The 0.25 s shot ends within this step while the clip has 0.7 s left, so one voice remains.
    AudioEngine::Update(0.3f);
    EXPECT_EQ(AudioEngine::playingCount(), 1);
    src->Stop(); // the clip and its one-shots
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioEngine::playingCount(), 0);

    Log::BeginCapture();
    // A null clip is reported in the log and starts nothing.
    src->PlayOneShot(nullptr);
    EXPECT_EQ(Log::CountCaptured("without a clip"), 1);
    Log::EndCapture();
}

TEST_F(AudioTest, LoopPauseAndLifecycle) {
    auto* src = Source();
    src->clip = Second();
    src->loop = true;
    src->Play();
    AudioEngine::Update(1.0f);
    // 2.5 s in total wraps twice around the one-second clip and leaves the position at 0.5. The
    // step is longer than the clip, so the wrap must take off whole lengths, not just one.
    AudioEngine::Update(1.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);

    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // Time passing while paused must not move the position; after UnPause it continues from 0.5 to
    // 0.75.
    AudioEngine::Update(0.25f);
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    src->UnPause();
    AudioEngine::Update(0.25f);
    EXPECT_NEAR(src->time(), 0.75f, 1e-4f);

    // Disabling stops; a playOnAwake source starts when it is enabled.
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->playOnAwake = true;
    src->gameObject()->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Enabling starts the clip from the beginning rather than from the 0.75 s reached before.
    EXPECT_FLOAT_EQ(src->time(), 0.0f);
    // src dangles from here on, so only the engine's own count can be checked.
    SceneObject::DestroyImmediate(src->gameObject());
    EXPECT_EQ(AudioEngine::playingCount(), 0);
}

TEST_F(AudioTest, ClipsLoadFromFilesAndJson) {
    // The JSON below names AudioSource as a string, so the type has to be registered before it is
    // built.
    RegisterAudioTypes();
    SceneLoader::Install();
    Application::assetsPath = dir.string() + "/";
    ASSERT_TRUE(Files::WriteAtomic((dir / "Resources/Sounds/Tap.wav").string(), Wav(22050, 2, 16, 11025)));
    ASSERT_TRUE(Files::WriteAtomic((dir / "Resources/Sounds/Music.ogg").string(), OggHeaders(22050, 2, 66150)));
    // Thirty bytes end in the middle of the fmt chunk's size field, so neither format nor samples
    // can be read.
    ASSERT_TRUE(Files::WriteAtomic((dir / "Resources/Sounds/Bad.wav").string(), Wav(22050, 2, 16, 10).substr(0, 30)));

    auto tap = Resources::Load<AudioClip>("Sounds/Tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_FLOAT_EQ(tap->length(), 0.5f);
    EXPECT_EQ(tap->channels(), 2);
    EXPECT_EQ(tap->frequency(), 22050);
    auto music = Resources::Load<AudioClip>("Sounds/Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->length(), 3.0f);
    Log::BeginCapture();
    // A broken file yields null and one log line naming it, not an empty clip.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Bad"), nullptr);
    EXPECT_EQ(Log::CountCaptured("Bad.wav"), 1);
    Log::EndCapture();

    Log::BeginCapture();
    SceneObject* o = SceneLoader::InstantiateJson(Json::parse(R"({"name": "Radio", "components": [
        {"type": "AudioSource", "clip": "Sounds/Tap", "volume": 0.5, "pitch": 9, "loop": true,
         "playOnAwake": false, "mute": true}]})"),
                                                  nullptr);
    EXPECT_EQ(Log::CountCaptured("AudioSource.pitch"), 1); // out of range: logged, default kept
    Log::EndCapture();
    ASSERT_NE(o, nullptr);
    auto* src = o->GetComponent<AudioSource>();
    // The same object, not an equal one: the path in the JSON resolves to the clip already loaded.
    EXPECT_EQ(src->clip, tap);
    EXPECT_FLOAT_EQ(src->volume, 0.5f);
    EXPECT_FLOAT_EQ(src->pitch, 1.0f);
    EXPECT_TRUE(src->loop);
    EXPECT_TRUE(src->mute);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, NoSoundDeviceFallsBackToSilenceWithOneLine) {
    AudioEngine::Close();
    // SDL knows no driver of this name, so opening fails on any machine, with or without a sound
    // card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::BeginCapture();
    EXPECT_EQ(AudioEngine::Open(false), AudioBackend::Null);
    const auto lines = Log::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("no sound device"), std::string::npos);

    auto* src = Source();
    src->PlayOneShot(Second());
    EXPECT_TRUE(src->isPlaying());
    // The fallback still keeps time: the one-second shot ends after 1.1 s, so game code waiting
    // for a sound to finish is not stuck.
    AudioEngine::Update(1.1f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, LookingForADeviceThatIsNotThereStaysQuiet) {
    AudioEngine::Close();
    // A device no machine has: the sound library finds nothing and would say so itself.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99,99", 1);
    const std::string caught = (dir / "stderr.txt").string();
    // Flushing before the switch keeps text buffered earlier out of the capture file.
    std::fflush(stderr);
    // Redirects descriptor 2 itself, since a C library writes there without passing through Log.
    // The duplicate is needed to put the real stderr back.
    const int saved = ::dup(2);
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    Log::BeginCapture();
    const AudioBackend backend = AudioEngine::Open(false);
    const auto lines = Log::EndCapture();
    // Pushes buffered text into the capture file before stderr is restored; later it would reach
    // the real one and escape the check.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    unsetenv("AUDIODEV");
    // Checked only after stderr is back, so leaving here cannot strand the redirection.
    if (backend == AudioBackend::Mixer) GTEST_SKIP() << "this machine's sound library opened a device anyway";
    EXPECT_EQ(*Files::ReadAll(caught), "") << "nothing but the game's own log line";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
}

TEST_F(AudioTest, MixerBackendOnSdlDummyDriver) {
    AudioEngine::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (AudioEngine::Open(false) != AudioBackend::Mixer) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    ASSERT_TRUE(Files::WriteAtomic((dir / "tone.wav").string(), Wav(22050, 1, 16, 22050)));
    auto file = AudioClip::LoadFile((dir / "tone.wav").string());
    ASSERT_NE(file, nullptr);
    auto* src = Source();
    src->clip = file;
    src->pitch = 1.5f; // played from a resampled copy
    src->Play();
    src->PlayOneShot(Second(), 0.3f);
    EXPECT_EQ(AudioEngine::playingCount(), 2);
    // At pitch 1.5 the clip lasts about 0.67 s and the one-shot 1 s. Both still run at 0.5 s, and
    // both are over at 1.2 s.
    AudioEngine::Update(0.5f);
    EXPECT_TRUE(src->isPlaying());
    AudioEngine::Update(0.7f);
    EXPECT_FALSE(src->isPlaying());

    // Closing and opening again decodes the clips anew.
    AudioEngine::Close();
    // The source still holds a clip loaded before the engine closed, and it must play without
    // being loaded again.
    ASSERT_EQ(AudioEngine::Open(false), AudioBackend::Mixer);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // TearDown closes once more, so Close has to accept an engine that is already closed.
    AudioEngine::Close();
}

} // namespace
