/*
 * Holds the song list and audio source filled in through Reflect, plus the index of the current
 * song. Start sets that index in a routine, and PlayNext reads it to avoid playing the same song
 * twice running.
 */
#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <memory>
#include <vector>

// The ride's music: random songs, each followed by a different one.
class MixPlayer : public tv::Component {
    TV_COMPONENT(MixPlayer)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("Songs", &MixPlayer::Songs);
        b.Field("m_source", &MixPlayer::m_source);
    }

    std::vector<std::shared_ptr<tv::AudioClip>> Songs;
    tv::Ref<tv::AudioSource> m_source;
    int id = 0;

    void Start() override;
    void PlayNext();

private:
    tv::Routine StartSequence();
};
