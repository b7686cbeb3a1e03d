#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/TextMesh.h"

// A dashboard gauge: a flickering speed reading or the clock on a text display, or a restless needle.
class KeepNeerAngel : public tv::Component {
    TV_COMPONENT(KeepNeerAngel)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("KeepNear", &KeepNeerAngel::KeepNear);
        b.Field("tex", &KeepNeerAngel::tex);
        b.Field("showSpeed", &KeepNeerAngel::showSpeed);
    }

    float KeepNear = 0.0f;
    tv::Ref<tv::TextMesh> tex;
    bool showSpeed = false;

    void Start() override;
    void UpdateDisplay();
    void UP();
    void Down();

    // The texts the display shows.
    static std::string SpeedText(float value);
    static std::string ClockText(int hour, int minute);

private:
    tv::Routine StartSequence();
};
