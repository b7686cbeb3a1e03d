#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>

// The bar across the top of the workshop screen: counters, the navigation buttons, the "new"
// markers, the bonus countdown and the button lock.
class PanelTop : public tv::Component {
    TV_COMPONENT(PanelTop)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("OBJ", &PanelTop::OBJ);
        b.Field("Int2", &PanelTop::Int2);
        b.Field("InterfaceCam", &PanelTop::InterfaceCam);
        b.Handler("OnOptions", &PanelTop::OnOptions);
        b.Handler("OnWorkshop", &PanelTop::OnWorkshop);
        b.Handler("OnTasks", &PanelTop::OnTasks);
        b.Handler("OnOrders", &PanelTop::OnOrders);
        b.Handler("OnAuctions", &PanelTop::OnAuctions);
        b.Handler("OnParking", &PanelTop::OnParking);
        b.Handler("OnService", &PanelTop::OnService);
        b.Handler("OnStatistics", &PanelTop::OnStatistics);
        b.Handler("OnPrivateGarage", &PanelTop::OnPrivateGarage);
        b.Handler("onYes", &PanelTop::onYes);
        b.Handler("onNo", &PanelTop::onNo);
    }

    static constexpr int kButtons = 7;
    // Icon names of the seven buttons, by index.
    static const std::array<const char*, kButtons> kIcons;

    bool mServiceEnabled = false;
    tv::Ref<tv::RectTransform> mRect;
    bool mTimerActive = true;
    bool mTimerCovered = false;
    tv::Ref<tv::SceneObject> OBJ;
    tv::Ref<tv::SceneObject> Int2;
    tv::Ref<tv::SceneObject> InterfaceCam;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;
    tv::Ref<tv::Text> mPoints;
    tv::Ref<tv::Text> mTimeBonus;
    tv::Ref<tv::Button> mTopButton;
    tv::Ref<tv::Button> mCoinsButton;
    std::array<tv::Ref<tv::Button>, kButtons> mButton;
    std::array<tv::Ref<tv::Image>, kButtons> mButtonIcon;
    tv::Ref<tv::Button> but7;
    int mBlockForce = 0;

    // Workshop.GoToGarage on the workshop's instance; set by the workshop.
    static std::function<void()> onGoToGarage;

    void Awake() override;
    void Start() override;
    // The bonus countdown hides while a page is open: the pages lie over it, and it would show
    // through them.
    void Update() override;

    void Refresh();
    void SetNew();

    void ShowBonusTimer();
    void HideBonusTimer();
    void UpdateTime();

    // A lock (false) or unlock at a level; a lower level cannot change a higher lock. The coins
    // button stays as it is.
    void SetButtons(bool enable, int force);
    void SetButtons(bool enable) { SetButtons(enable, 1); }
    // Pages and the settlement release the bar's level-1 lock.
    static void Unlock();
    void SetServiceButton(bool enable);

    // Tutorial controls: bypass the lock.
    void SetButton(int index, bool enable);
    void SetTopButton(bool enable);
    void SetCoinButton(bool enable);
    tv::RectTransform* GetButtonPosition(int id) const;

    void OnOptions();
    void OnWorkshop();
    void OnTasks();
    void OnOrders();
    void OnAuctions();
    void OnParking();
    void OnService();
    // The bar's own button.
    void OnStatistics();
    void OnPrivateGarage();
    void onYes();
    void onNo() {}

private:
    void SetButtonState(int index, bool enable);
};
