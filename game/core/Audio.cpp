/*
 * Plays sound effects through one scene source and keeps the music and effects volumes in step
 * with Player. Init must run after Content has loaded its clips, because it copies them into a
 * table once; later calls just look the sources up again. Playback uses the SoundType value as the
 * index into that table.
 */
#include "game/core/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/Content.h"
#include "game/core/Player.h"

bool Audio::mInit = false;
tv::Ref<tv::AudioSource> Audio::mMusic;
tv::Ref<tv::AudioSource> Audio::mSound;
std::vector<std::shared_ptr<tv::AudioClip>> Audio::mSounds;

std::string ToString(SoundType type) {
    switch (type) {
    case SoundType::Attach: return "Attach";
    case SoundType::Detach: return "Detach";
    case SoundType::Popup: return "Popup";
    case SoundType::ServiceComplete: return "ServiceComplete";
    case SoundType::Tap: return "Tap";
    case SoundType::Vulcanization_Balansing: return "Vulcanization_Balansing";
    case SoundType::Vulcanization_Tire: return "Vulcanization_Tire";
    case SoundType::Vulcanization_Air: return "Vulcanization_Air";
    case SoundType::Repair_1: return "Repair_1";
    case SoundType::Repair_2: return "Repair_2";
    case SoundType::Incorrect: return "Incorrect";
    case SoundType::Count: break;
    }
    return "";
}

namespace {

tv::AudioSource* SourceAt(const char* path) {
    tv::SceneObject* obj = tv::SceneManager::Find(path);
    tv::AudioSource* source = obj ? obj->GetComponent<tv::AudioSource>() : nullptr;
    if (!source) tv::Log::Warning(std::string("Not found audio source: ") + path);
    return source;
}

} // namespace

void Audio::Init() {
    mSound = SourceAt("/Sound");
    mMusic = SourceAt("/Music");
    if (!mInit) {
        mInit = true;
        // Entries are pushed in enum order, including empty ones for missing clips, so Tap, with
        // value 4, is always at index 4.
        if (mSounds.empty())
            for (int i = 0; i < static_cast<int>(SoundType::Count); ++i)
                mSounds.push_back(Content::GetAudio(static_cast<SoundType>(i)));
    }
}

void Audio::PlayOneTime(SoundType type) {
    const int index = static_cast<int>(type);
    // Before Init the table is empty, so every type is turned away here; afterwards this stops
    // Count, whose value 11 equals the table size.
    if (index < 0 || index >= static_cast<int>(mSounds.size())) return;
    const auto& clip = mSounds[static_cast<size_t>(index)];
    tv::AudioSource* source = mSound.get();
    if (!clip || !source) return;
    source->PlayOneShot(clip, 1.0f);
}

void Audio::Play(SoundType type) {
    tv::AudioSource* source = mSound.get();
    // The test is on the shared source, so a different effect still playing also drops this one.
    if (source && source->isPlaying()) return;
    PlayOneTime(type);
}

void Audio::SetMusicVolume(float volume) {
    if (tv::AudioSource* source = mMusic.get()) source->volume = volume;
    // Stored even when no source is bound, so the chosen volume still reaches Player.
    Player::mMusic = volume;
}

void Audio::SetSoundVolume(float volume) {
    Player::mSound = volume;
    if (tv::AudioSource* source = mSound.get()) source->volume = volume;
}
