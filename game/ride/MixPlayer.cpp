/*
 * Plays the ride's songs one after another by a timer that renews itself. StartSequence picks the
 * first song and schedules PlayNext after the clip's length, and PlayNext schedules itself again.
 * If the songs or the source are gone when it fires, it returns without rescheduling and the chain
 * ends.
 */
#include "game/ride/MixPlayer.h"

#include "engine/core/Log.h"
#include "game/core/Player.h"
#include "game/ride/RideDecor.h"

void MixPlayer::Start() { StartRoutine(StartSequence()); }

tv::Routine MixPlayer::StartSequence() {
    co_await tv::NextFixedStep{};
    co_await tv::NextFixedStep{};
    tv::AudioSource* source = m_source.get();
    if (Songs.empty() || !source) {
        if (!source) tv::Log::Warning("Not found music source: m_source");
        co_return;
    }
    id = RideDecor::Range(0, static_cast<int>(Songs.size()));
    source->clip = Songs[static_cast<size_t>(id)];
    source->Play();
    Invoke("PlayNext", [this] { PlayNext(); }, source->clipLength());
    source->volume = Player::mMusic;
}

void MixPlayer::PlayNext() {
    tv::AudioSource* source = m_source.get();
    if (Songs.empty() || !source) return;
    const int count = static_cast<int>(Songs.size());
    // With one song there is no other to change to: it plays again.
    if (count > 1) {
        // Draws again until the index differs: with 3 songs and id 1, a draw of 1 is thrown away
        // and 0 or 2 is kept.
        int next = id;
        while (next == id) next = RideDecor::Range(0, count);
        id = next;
    } else {
        id = 0;
    }
    source->Stop();
    source->clip = Songs[static_cast<size_t>(id)];
    source->Play();
    Invoke("PlayNext", [this] { PlayNext(); }, source->clipLength());
}
