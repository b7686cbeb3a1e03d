/*
 * Exits 0 when RegisterAudioTypes has made "AudioSource" findable by name.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/core/Types.h"

int main() {
    tv::RegisterAudioTypes();
    return tv::Types::Find("AudioSource") ? 0 : 1;
}
