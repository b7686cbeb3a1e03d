#pragma once
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ui/PanelSide.h"

// The right side panel of the service: back, the detached parts, giving the job up.
class PanelRight : public PanelSide {
    TV_COMPONENT(PanelRight)
public:
    using EventBack = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
        b.Handler("onDetached", &PanelRight::onDetached);
        b.Handler("onDelete", &PanelRight::onDelete);
    }

    tv::Ref<tv::Button> mBack;
    tv::Ref<tv::Button> mDetached;
    tv::Ref<tv::Image> mIconDetached;

    void Awake() override;
    void Show() override;
    // The detached-parts button is live while the job has detached or missing parts.
    void SetButtonDetached();
    // The back button runs `func` only, whatever was bound before.
    void onBack(EventBack func);
    void onDetached();
    void onDelete();
    void onDeleteYes();
};
