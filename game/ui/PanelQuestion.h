#pragma once
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <functional>

enum class TranslateState : int;

// The yes/no question every subsystem asks. Set, then Show; an answer hides the dialog, then
// calls the chosen callback.
class PanelQuestion : public Panel {
    TV_COMPONENT(PanelQuestion)
public:
    using EventQuestion = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnYes", &PanelQuestion::OnYes);
        b.Handler("OnNo", &PanelQuestion::OnNo);
    }

    tv::Ref<tv::Text> mQuestion;
    EventQuestion onYes;
    EventQuestion onNo;

    void Awake() override;
    void Set(TranslateState state, EventQuestion yes, EventQuestion no);
    // The text with every "%v" replaced by `val`.
    void Set(TranslateState state, EventQuestion yes, EventQuestion no, int val);
    // The answers; each works once per showing.
    void OnYes();
    void OnNo();
};
