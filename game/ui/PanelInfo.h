#pragma once
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <functional>
#include <string>

enum class TranslateState : int;

// The message dialog with one OK button.
class PanelInfo : public Panel {
    TV_COMPONENT(PanelInfo)
public:
    using EventInfo = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelInfo::onClick);
    }

    tv::Ref<tv::Text> mInfo;
    // The message shown is the wrench view's wrong-wrench notice.
    bool mToolScrew = false;
    EventInfo onOk;

    void Awake() override;
    void Set(TranslateState info, EventInfo ok);
    void Set(TranslateState info);
    // The text as given; the OK callback stays as it was.
    void Set(const std::string& info);
    void SetToolScrew() { mToolScrew = true; }
    void Hide() override;
    // The OK button; works once per showing.
    void onClick();

    // The wrench view's handler of its closed notice; set by the wrench view.
    static std::function<void()> onWrenchNoticeClosed;
};
