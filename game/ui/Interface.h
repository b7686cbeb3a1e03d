#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <string>

enum class TranslateState : int;

class Panel;
class PanelAttachDetach;
class PanelAuction;
class PanelAuctions;
class PanelBottom;
class PanelBuy;
class PanelDetached;
class PanelEndOrder;
class PanelEndStatistic;
class PanelEndTask;
class PanelGameSettings;
class PanelInfo;
class PanelItemsUpgrade;
class PanelLeft;
class PanelLeftGift;
class PanelLeftRepair;
class PanelLevel;
class PanelMissingChoose;
class PanelOptions;
class PanelOptionsMain;
class PanelOrders;
class PanelParking;
class PanelParts;
class PanelQuestion;
class PanelRank;
class PanelReplace;
class PanelRight;
class PanelRightSingle;
class PanelService;
class PanelShop;
class PanelStartOrder;
class PanelStatistics;
class PanelTasks;
class PanelTools;
class PanelTop;
class PanelTutorial;
class PanelVulcanizationAir;
class PanelWorkshop;
class PanelWorkshopUpgrade;

// The registry of every panel of the workshop scene. On the object that holds the whole panel
// layout; its creation step finds each panel once by its child path.
class Interface : public tv::Component {
    TV_COMPONENT(Interface)
public:
    template <class B>
    static void Reflect(B&) {}

    static tv::Ref<tv::CanvasGroup> mRaycastBlock;
    static tv::Ref<tv::CanvasGroup> mRaycastBlockPanel;
    // A modal panel to show again once a repair closes.
    static tv::Ref<Panel> mActivePanel;
    static tv::Ref<PanelBottom> mPanelBottom;
    static tv::Ref<PanelOptions> mPanelOptions;
    static tv::Ref<PanelOptionsMain> mPanelOptionsMain;
    static tv::Ref<PanelWorkshop> mPanelWorkshop;
    static tv::Ref<PanelQuestion> mPanelQuestion;
    static tv::Ref<PanelOrders> mPanelOrders;
    static tv::Ref<PanelStartOrder> mPanelStartOrder;
    static tv::Ref<PanelEndOrder> mPanelEndOrder;
    static tv::Ref<PanelStatistics> mPanelStatistics;
    static tv::Ref<PanelService> mPanelService;
    static tv::Ref<PanelDetached> mPanelDetached;
    static tv::Ref<PanelReplace> mPanelReplace;
    static tv::Ref<PanelVulcanizationAir> mPanelVulcanizationAir;
    static tv::Ref<PanelRight> mPanelRight;
    static tv::Ref<PanelRightSingle> mPanelRightSingle;
    static tv::Ref<PanelLeft> mPanelLeft;
    static tv::Ref<PanelLeftRepair> mPanelLeftRepair;
    static tv::Ref<PanelLeftGift> mPanelLeftGift;
    static tv::Ref<PanelAuctions> mPanelAuctions;
    static tv::Ref<PanelAuction> mPanelAuction;
    static tv::Ref<PanelMissingChoose> mPanelMissingChoose;
    static tv::Ref<PanelTop> mPanelTop;
    static tv::Ref<PanelParking> mPanelParking;
    static tv::Ref<PanelWorkshopUpgrade> mPanelWorkshopUpgrade;
    static tv::Ref<PanelItemsUpgrade> mPanelItemsUpgrade;
    static tv::Ref<PanelAttachDetach> mPanelAttachDetach;
    static tv::Ref<PanelParts> mPanelParts;
    static tv::Ref<PanelTasks> mPanelTasks;
    static tv::Ref<PanelTutorial> mPanelTutorial;
    static tv::Ref<PanelInfo> mPanelInfo;
    static tv::Ref<PanelBuy> mPanelBuy;
    static tv::Ref<PanelShop> mPanelShop;
    static tv::Ref<PanelLevel> mPanelLevel;
    static tv::Ref<PanelGameSettings> mPanelGameSettings;
    static tv::Ref<PanelEndTask> mPanelEndTask;
    static tv::Ref<PanelTools> mPanelTools;
    static tv::Ref<PanelEndStatistic> mPanelEndStatistics;
    static tv::Ref<PanelRank> mPanelRank;
    static tv::Ref<tv::RectTransform> mTutorialArrow;
    static tv::Ref<tv::Text> mTextDown;
    static tv::Ref<tv::Text> mDebug;
    // The tint of a disabled action button.
    static const tv::Color mColorDesabled;

    void Awake() override;
    // Watches the back key.

    // The modal blocker on (true) or off, at the full dim.
    static void BlockScreen(bool state);
    // The dim goes, the blocker stays and keeps catching touches.
    static void BlockScreenAlphaHide();
    static void SetTextDown(TranslateState name, bool empty);
    static void ShowTextDown();
    static void HideTextDown();
    // The tutorial arrow under `parent`, at `position`, turned by `angle` degrees, shown.
    static void EnableArrow(tv::SceneObject* parent, const tv::Vec2& position, float angle);
    static void DisableArrow();
    // Interactable and tinted (white, or mColorDesabled), the button's own image and `icon`.
    static void SetButton(tv::Button* button, tv::Image* icon, bool state);
    static void SetPanelBottomInput(bool state);
    static void SetDebug(const std::string& text);

    // The back key, pressed this frame: asks whether to quit unless a modal panel is open.
    static void OnBackKey();
    // A modal panel or a menu page is listed as shown.
    static bool IsPanelShown();

    // The "ui" section of the script driver's dump.
    static nlohmann::json DumpState();
    static void RegisterDump();

private:
    static void SetPlayerHooks();
    static void ClearFields();
};
