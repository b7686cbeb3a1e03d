/*
 * Opens and closes menu pages and keeps two shared slots, the open top page and the open child
 * page, next to the list of shown pages. Show activates and lists a page, brings up the bottom bar
 * and then starts the animation. Hide mostly just starts the closing animation; HideSilent does
 * the real closing and unlisting. Child pages skip the animation and are swapped through
 * SelectChildPanel, which closes the old one before it opens the new one.
 */
#include "game/ui/PanelMain.h"
#include "game/ui/PanelTop.h"

#include "engine/core/Log.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelBottom.h"

#include <algorithm>

tv::Ref<PanelMain> PanelMain::mPanelSelected;
tv::Ref<PanelMain> PanelMain::mPanelChildSelected;
std::vector<tv::Ref<PanelMain>> PanelMain::mShowed;

// Entries whose page was destroyed are dropped first, so the count covers live pages.
size_t PanelMain::ShowedCount() {
    std::erase_if(mShowed, [](const tv::Ref<PanelMain>& p) { return !p; });
    return mShowed.size();
}

bool PanelMain::IsListed() const {
    return std::any_of(mShowed.begin(), mShowed.end(), [this](const tv::Ref<PanelMain>& p) { return p.get() == this; });
}

void PanelMain::Awake() {
    mAnimator = GetComponent<tv::Animator>();
    mRect = GetComponent<tv::RectTransform>();
    if (mRect) mRect->anchoredPosition = tv::Vec2(0.0f);
    gameObject()->SetActive(false);
}

void PanelMain::Start() {}

void PanelMain::SetState(bool state) {
    // A page without an animation controller simply stays as it is.
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", state);
}

void PanelMain::ClampScroll() {
    if (mScrollRect) mScrollRect->movementType = tv::ScrollRect::Movement::Clamped;
}

void PanelMain::Show() {
    ShowSilent();
    if (PanelBottom* bottom = Interface::mPanelBottom.get()) bottom->Show();
    SetState(true);
    ClampScroll();
}

// With a controller this only sets "state" to false: the page stays active and listed until
// HideSilent is called. A page that is already inactive is left alone.
void PanelMain::Hide() {
    if (mAnimator && mAnimator->controller) {
        if (isActiveAndEnabled()) mAnimator->SetBool("state", false);
    } else if (gameObject()->activeSelf()) {
        // Nothing would end the hide: close at once.
        HideSilent();
    }
}

void PanelMain::ShowSilent() {
    gameObject()->SetActive(true);
    if (auto* block = Interface::mRaycastBlockPanel.get()) block->gameObject()->SetActive(true);
    ShowedCount();
    if (!IsListed()) mShowed.emplace_back(this);
}

void PanelMain::HideSilent() {
    gameObject()->SetActive(false);
    if (auto* block = Interface::mRaycastBlockPanel.get()) block->gameObject()->SetActive(false);
    ClampScroll();
    std::erase_if(mShowed, [this](const tv::Ref<PanelMain>& p) { return !p || p.get() == this; });
}

// The open child page is not touched here; it closes when the bar's own HideSilent runs.
void PanelMain::Home() {
    if (PanelMain* selected = mPanelSelected.get()) selected->Hide();
    if (PanelBottom* bottom = Interface::mPanelBottom.get()) bottom->Hide();
}

// The old page must close first, because its HideSilent switches off the page blocker that the new
// page's ShowSilent switches on again. Passing the page that is already open closes and reopens
// it.
void PanelMain::SelectChildPanel(PanelMain* panel) {
    if (PanelMain* open = mPanelChildSelected.get()) open->HideSilent();
    mPanelChildSelected = panel;
    if (!panel) return;
    panel->ShowSilent();
    if (PanelBottom* bottom = Interface::mPanelBottom.get()) bottom->SetHomeActive(true);
}

void PanelMain::SelectChildPanelNoHome(PanelMain* panel) {
    SelectChildPanel(panel);
    if (PanelBottom* bottom = Interface::mPanelBottom.get()) bottom->SetHomeActive(false);
}

void PanelMain::SelectChildPanelNamed(const std::string& name) {
    tv::SceneObject* o = gameObject()->Find(name);
    PanelMain* page = o ? o->GetComponent<PanelMain>() : nullptr;
    if (!page) {
        tv::Log::Warning("Not found page: " + name);
        return;
    }
    SelectChildPanel(page);
}

void PanelMain::SetScroll() {
    if (mScrollRect) mScrollRect->movementType = tv::ScrollRect::Movement::Elastic;
}

tv::Ref<PanelMain> PanelMain::FindChildPage(const char* name) {
    tv::SceneObject* o = gameObject()->Find(name);
    PanelMain* p = o ? o->GetComponent<PanelMain>() : nullptr;
    if (!p) tv::Log::Warning(std::string("Not found page: ") + name);
    return p;
}

// The loop sets the active flags directly and leaves mShowed alone; the main page is listed by the
// ShowSilent inside SelectChildPanelNoHome, which also closes a child page left open by another
// container.
void PanelMain::ShowContainer(std::initializer_list<tv::Ref<PanelMain>*> pages, PanelMain* mainPage) {
    mPanelSelected = this;
    for (tv::Ref<PanelMain>* page : pages)
        if (PanelMain* p = page->get()) p->gameObject()->SetActive(p == mainPage);
    SelectChildPanelNoHome(mainPage);
    PanelTop::Unlock();
}
