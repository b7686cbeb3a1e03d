/*
 * Accepts the whole audio interface without making a sound or keeping any state.
 */
#include "engine/audio/AudioDevice.h"

namespace tv {
namespace {

class NullAudioDevice final : public AudioDevice {
public:
    AudioBackend kind() const override { return AudioBackend::Null; }
    // Returns -1, the same answer the mixer device gives when a clip gets no channel.
    int Play(const std::shared_ptr<AudioClip>&, float, bool, float) override { return -1; }
    void SetVolume(int, float) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Stop(int, bool) override {}
    void Update() override {}
    void ForgetClip(const AudioClip*) override {}
};

} // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() { return std::make_unique<NullAudioDevice>(); }

} // namespace tv
