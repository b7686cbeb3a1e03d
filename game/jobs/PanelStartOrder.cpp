/*
 * Fills the start dialog for one job, fits its height to the complaints shown and passes the
 * answer on. Set decides which texts are visible and stores both callbacks; Show measures those
 * texts, so it has to come after Set. The answers ignore taps while the dialog is already hiding.
 */
#include "game/jobs/PanelStartOrder.h"

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/jobs/Order.h"
#include "game/texts/Localization.h"
#include "game/vehicles/ServiceData.h"

#include <string>

namespace {

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found start dialog element: " + path);
    return c;
}

} // namespace

void PanelStartOrder::Awake() {
    Panel::Awake();
    tv::SceneObject* o = gameObject();
    mClient = Child<tv::Image>(o, "Client");
    mServices = Child<tv::RectTransform>(o, "Services");
    mEngine = Child<tv::Text>(o, "Services/ServiceEngineInfo");
    mWheel = Child<tv::Text>(o, "Services/ServiceWheelInfo");
    mChassis = Child<tv::Text>(o, "Services/ServiceChassisInfo");
    mWindow = Child<tv::Text>(o, "Services/ServiceWindowInfo");
    mLight = Child<tv::Text>(o, "Services/ServiceLightInfo");
    mDashboard = Child<tv::Text>(o, "Services/ServiceDashboardInfo");
    // Read once, before Show first resizes the dialog, so it stays the base that every later
    // height is built on.
    if (tv::RectTransform* rect = mRect.get()) mHeight = rect->size().y;
}

// A kind without a text, Count included, gives null, and callers skip it.
tv::Text* PanelStartOrder::TextOf(int type) const {
    switch (static_cast<UnitState>(type)) {
        case UnitState::Engine: return mEngine.get();
        case UnitState::Wheel: return mWheel.get();
        case UnitState::Chassis: return mChassis.get();
        case UnitState::Window: return mWindow.get();
        case UnitState::Light: return mLight.get();
        case UnitState::Dashboard: return mDashboard.get();
        default: return nullptr;
    }
}

void PanelStartOrder::Set(const std::shared_ptr<Order>& order, EventQuestion yes, EventQuestion no) {
    // The dialog is reused, so complaints of the previous job are switched off before this job's
    // are switched on.
    for (int type = 0; type < static_cast<int>(UnitState::Count); ++type)
        if (tv::Text* text = TextOf(type)) text->gameObject()->SetActive(false);
    if (order) {
        if (tv::Image* client = mClient.get())
            client->sprite = Content::GetIcon("Client_" + std::to_string(order->mClient));
        for (const ServiceData* service : order->mServices) {
            if (!service) continue;
            tv::Text* text = TextOf(static_cast<int>(service->mType));
            if (!text) continue;
            text->SetText(Localization::Get(service->mTranslate));
            text->gameObject()->SetActive(true);
        }
    }
    onYes = std::move(yes);
    onNo = std::move(no);
}

void PanelStartOrder::Show() {
    ShowSilent();
    tv::RectTransform* rect = mRect.get();
    if (!rect) return;
    // The height of the services is read on the next line, so the layout has to be done now;
    // otherwise it could still be that of the previous job's texts.
    tv::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    const float services = mServices ? mServices->size().y : 0.0f;
    // Axis 1 is the vertical one. With a base of 300 and complaints of 120 the dialog is 420 high,
    // and showing it again gives 420 too, as the sum starts from mHeight and not from the current
    // size.
    rect->SetSizeWithCurrentAnchors(1, mHeight + services);
}

void PanelStartOrder::OnYes() {
    if (IsHiding()) return;
    Hide();
    // A copy: the callback may set the dialog again.
    if (EventQuestion yes = onYes) yes();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelStartOrder::OnNo() {
    if (IsHiding()) return;
    Hide();
    if (EventQuestion no = onNo) no();
    Audio::PlayOneTime(SoundType::Tap);
}
