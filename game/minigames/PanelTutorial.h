#pragma once
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

enum class TranslateState : int;

// The tutorials' message box: a main text and a continuation line. Unlike the other dialogs it
// blocks nothing: showing and hiding it leave the list of shown panels and the blocker alone.
class PanelTutorial : public Panel {
    TV_COMPONENT(PanelTutorial)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    tv::Ref<tv::Text> mInfo;     // "Info"
    tv::Ref<tv::Text> mInfoNext; // "InfoNext"

    void Awake() override;
    void Show() override;
    void ShowSilent() override;
    void Hide() override;
    void HideSilent() override;

    // The texts, without showing the box.
    void SetInfo(TranslateState stateInfo, TranslateState eventInfo);
    void SetPosition(const tv::Vec2& position);
};
