/*
 * Runs Audio on clips made in memory and on two AudioSource components in a bare scene. The
 * fixture fills Content::mSounds by hand, and Audio::Init then builds its own clip list and finds
 * the sources. Audio and Content keep static state, so SetUp resets what Init depends on before
 * each test. The tests then judge by captured log lines, source state and the engine's count of
 * playing sounds.
 */
#include "FrameTestUtil.h"

#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Player.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<tv::AudioClip> Clip(const std::string& name, float seconds) {
    // One channel at 8000 samples a second, so 1.0f second gives 8000 samples.
    std::vector<int16_t> s(static_cast<size_t>(8000 * seconds), 100);
    return tv::AudioClip::FromSamples(8000, 1, std::move(s), name);
}

// Every clip but "Tap"; a scene with the two sources.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::AudioEngine::Open(true);
        MakeScene();
        Content::Init();
        // Must follow Content::Init, so that the list holds just the clips added below.
        Content::mSounds.clear();
        for (int i = 0; i < static_cast<int>(SoundType::Count); ++i)
            if (static_cast<SoundType>(i) != SoundType::Tap)
                Content::mSounds.push_back(Clip(ToString(static_cast<SoundType>(i)), 1.0f));
        // Clearing the flag and the list makes the next Audio::Init build everything again instead
        // of keeping the previous test's clips.
        Audio::mInit = false;
        Audio::mSounds.clear();
        tv::Log::BeginCapture();
    }
    void TearDown() override {
        tv::Log::EndCapture();
        tv::SceneManager::Reset();
        tv::AudioEngine::Close();
    }
    void MakeScene() {
        tv::Scene* scene = FreshScene();
        sound = scene->CreateRoot("Sound")->AddComponent<tv::AudioSource>();
        music = scene->CreateRoot("Music")->AddComponent<tv::AudioSource>();
        // Set before RunStarts, so no source starts by itself and the playing count begins at
        // zero.
        sound->playOnAwake = music->playOnAwake = false;
        tv::SceneManager::RunStarts();
    }
    tv::AudioSource* sound = nullptr;
    tv::AudioSource* music = nullptr;
};

TEST_F(AudioTest, MissingClipLogsOnceAndPlaysNothing) {
    Audio::Init();
    ASSERT_EQ(Audio::mSounds.size(), 11u);
    // The missing clip keeps its place as null, so indexing by SoundType value still works for the
    // sounds after it.
    EXPECT_EQ(Audio::mSounds[static_cast<size_t>(SoundType::Tap)], nullptr);
    EXPECT_NE(Audio::mSounds[static_cast<size_t>(SoundType::Incorrect)], nullptr);
    EXPECT_EQ(tv::Log::CountCaptured("Not found sound: Tap"), 1);
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 1);

    Audio::PlayOneTime(SoundType::Tap);
    Audio::Play(SoundType::Tap);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 1);
}

TEST_F(AudioTest, PlayWaitsForSilencePlayOneTimeOverlaps) {
    Audio::Init();
    Audio::PlayOneTime(SoundType::Attach);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(tv::AudioEngine::playingCount(), 1);
    // The source is still busy with Attach, so this request is dropped and the count stays at 1.
    Audio::Play(SoundType::Detach);
    EXPECT_EQ(tv::AudioEngine::playingCount(), 1);
    Audio::PlayOneTime(SoundType::Detach);
    EXPECT_EQ(tv::AudioEngine::playingCount(), 2);
    // 1.5 seconds outlasts both one-second clips, which leaves the source silent for the next
    // Play.
    tv::AudioEngine::Update(1.5f);
    EXPECT_FALSE(sound->isPlaying());
    Audio::Play(SoundType::Detach);
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(AudioTest, NewSceneRebindsSourcesWithoutAppendingClips) {
    Audio::Init();
    // Replaces the scene and repoints sound and music, so the checks below compare against the new
    // sources.
    MakeScene();
    Audio::Init();
    EXPECT_EQ(Audio::mSounds.size(), 11u);
    EXPECT_EQ(Audio::mSound.get(), sound);
    EXPECT_EQ(Audio::mMusic.get(), music);
    EXPECT_EQ(tv::Log::CountCaptured("Not found sound: Tap"), 1);

    Audio::SetMusicVolume(0.0f);
    Audio::SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    EXPECT_FLOAT_EQ(Player::mMusic, 0.0f);
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);
    EXPECT_FLOAT_EQ(Player::mSound, 0.5f);
}

TEST_F(AudioTest, WithoutSourcesNothingBreaks) {
    // The sources from SetUp went with their scene, so this test reads only Player and the engine
    // count.
    FreshScene("Empty");
    Audio::Init();
    Audio::PlayOneTime(SoundType::Attach);
    Audio::Play(SoundType::Attach);
    Audio::SetSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(Player::mSound, 0.25f);
    EXPECT_EQ(tv::AudioEngine::playingCount(), 0);
}

} // namespace
