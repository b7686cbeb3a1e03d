#pragma once
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {
class AudioClip;
class AudioSource;
} // namespace tv

// The effects. A value's name is the name of its clip under "Sounds".
enum class SoundType : int {
    Attach = 0,
    Detach = 1,
    Popup = 2,
    ServiceComplete = 3,
    Tap = 4,
    Vulcanization_Balansing = 5,
    Vulcanization_Tire = 6,
    Vulcanization_Air = 7,
    Repair_1 = 8,
    Repair_2 = 9,
    Incorrect = 10,
    Count = 11,
};

// The name of a value ("Tap"); "" outside Attach..Incorrect.
std::string ToString(SoundType type);

// Plays the effects on the scene's "/Sound" source and sets the music and effects volumes.
class Audio {
public:
    static bool mInit;
    static tv::Ref<tv::AudioSource> mMusic;
    static tv::Ref<tv::AudioSource> mSound;
    // One entry per SoundType value; a clip that was not found stays an empty entry.
    static std::vector<std::shared_ptr<tv::AudioClip>> mSounds;

    // Binds the scene's two sources; the first call of the process also fills the clip list.
    static void Init();
    // Plays once over whatever the effects source plays.
    static void PlayOneTime(SoundType type);
    // Plays only while the effects source is silent.
    static void Play(SoundType type);
    static void SetMusicVolume(float volume);
    static void SetSoundVolume(float volume);
};
