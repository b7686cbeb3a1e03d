#include "game/ui/Panel.h"

#include "game/ui/Interface.h"

#include <algorithm>

std::vector<tv::Ref<Panel>> Panel::mShowed;

namespace {

// While a panel hides, its buttons take no more taps.
void SetAnswering(Panel* panel, bool state) {
    if (auto* group = panel->GetComponent<tv::CanvasGroup>()) group->interactable = state;
}

} // namespace

size_t Panel::ShowedCount() {
    std::erase_if(mShowed, [](const tv::Ref<Panel>& p) { return !p; });
    return mShowed.size();
}

bool Panel::IsListed() const {
    return std::any_of(mShowed.begin(), mShowed.end(), [this](const tv::Ref<Panel>& p) { return p.get() == this; });
}

void Panel::Awake() {
    mAnimator = GetComponent<tv::Animator>();
    if (tv::SceneObject* items = gameObject()->Find("Items")) mScrollRect = items->GetComponent<tv::ScrollRect>();
    mRect = GetComponent<tv::RectTransform>();
    if (mRect) mRect->anchoredPosition = tv::Vec2(0.0f);
    gameObject()->SetActive(false);
}

void Panel::Start() {}

void Panel::Show() { ShowSilent(); }

void Panel::ShowSilent() {
    mHiding = false;
    SetAnswering(this, true);
    gameObject()->SetActive(true);
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", true);
    ShowedCount();
    if (!IsListed()) mShowed.emplace_back(this);
    Interface::BlockScreen(true);
}

void Panel::Hide() {
    const bool animating = isActiveAndEnabled();
    if (animating) {
        mHiding = true;
        SetAnswering(this, false);
    }
    // Only the last listed panel takes the dim with it; the blocker stays until its hide ends.
    if (ShowedCount() == 1 && mShowed.front().get() == this) Interface::BlockScreenAlphaHide();
    if (!animating) return;
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", false);
    else HideSilent();
}

void Panel::HideSilent() {
    gameObject()->SetActive(false);
    std::erase_if(mShowed, [this](const tv::Ref<Panel>& p) { return !p || p.get() == this; });
    // The blocker stays while another modal panel is still shown.
    Interface::BlockScreen(!mShowed.empty());
}
