#pragma once
// Shared by the audio module's sources only.
#include "engine/audio/AudioEngine.h"

namespace tv {

struct AudioClipAccess {
    static const std::string& File(const AudioClip& c) { return c.mFile; }
    static const std::vector<uint8_t>& WavBytes(const AudioClip& c) { return c.mWavBytes; }
};

namespace audio_detail {
// A clip goes away: its decoded copy is freed.
void ForgetClip(const AudioClip* clip);
} // namespace audio_detail

} // namespace tv
