#pragma once
#include <initializer_list>
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <string>
#include <vector>

// A menu page opened from the top bar, or a child page of one. Shown with the bottom bar under
// it and the undimmed page blocker behind it; listed in mShowed while shown.
class PanelMain : public tv::Component {
    TV_COMPONENT(PanelMain)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("mScrollRect", &PanelMain::mScrollRect);
        b.Handler("Show", &PanelMain::Show);
        b.Handler("Hide", &PanelMain::Hide);
        b.Handler("ShowSilent", &PanelMain::ShowSilent);
        b.Handler("HideSilent", &PanelMain::HideSilent);
        b.Handler("Back", &PanelMain::Back);
        b.Handler("Home", &PanelMain::Home);
        b.Handler("SetScroll", &PanelMain::SetScroll);
        b.Handler("SelectChildPanel", &PanelMain::SelectChildPanelNamed);
    }

    tv::Ref<tv::Animator> mAnimator;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::ScrollRect> mScrollRect;

    // The open top page; each top page stores itself here in its own Show.
    static tv::Ref<PanelMain> mPanelSelected;
    // The open child page.
    static tv::Ref<PanelMain> mPanelChildSelected;
    // The pages, child pages and the bottom bar shown now, each once.
    static std::vector<tv::Ref<PanelMain>> mShowed;

    void Awake() override;
    void Start() override;
    virtual void Show();
    virtual void Hide();
    virtual void ShowSilent();
    virtual void HideSilent();
    virtual void Back() {}
    virtual void Home();

    // Closes the open child page silently and opens `panel` (none: only the closing), with the
    // bottom bar's Home button.
    static void SelectChildPanel(PanelMain* panel);
    // The same, without the Home button: a container's main child page.
    static void SelectChildPanelNoHome(PanelMain* panel);

protected:
    // A container's child page by name (logged when missing).
    tv::Ref<PanelMain> FindChildPage(const char* name);
    // A container opens with its main child page as the only one shown.
    void ShowContainer(std::initializer_list<tv::Ref<PanelMain>*> pages, PanelMain* mainPage);

public:
    // SelectChildPanel with the page of that name below this one (a button bound in content).
    void SelectChildPanelNamed(const std::string& name);
    void SetScroll();

    bool IsListed() const;
    static size_t ShowedCount();

protected:
    void SetState(bool state);
    void ClampScroll();
};
