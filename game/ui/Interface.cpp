/*
 * Connects the workshop scene's user interface with the rest of the game through static
 * references. Awake clears what the last scene left, looks up each panel by its object path and
 * then installs the callbacks through which Player and PrivateGarageData open or refresh panels.
 * The other functions work on those references: they block the screen, set the hint line, place
 * the tutorial arrow and ask before quitting. Most tolerate a missing element by doing nothing, so
 * a scene without some panel still runs, with a warning in the log. DumpState reports the same
 * references as JSON.
 */
#include "game/ui/Interface.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Ui.h"
#include "game/career/PanelBuy.h"
#include "game/career/PanelEndStatistic.h"
#include "game/career/PanelEndTask.h"
#include "game/career/PanelItemsUpgrade.h"
#include "game/career/PanelLevel.h"
#include "game/career/PanelParts.h"
#include "game/career/PanelShop.h"
#include "game/career/PanelStatistics.h"
#include "game/career/PanelTasks.h"
#include "game/career/PanelTools.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/PanelWorkshopUpgrade.h"
#include "game/core/Player.h"
#include "game/frame/GameInput.h"
#include "game/jobs/PanelAuction.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelParking.h"
#include "game/jobs/PanelStartOrder.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/minigames/PanelTutorial.h"
#include "game/minigames/PanelVulcanizationAir.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/PanelOptionsMain.h"
#include "game/platform/PanelRank.h"
#include "game/texts/Localization.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelSide.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelMissingChoose.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"

// These references are static and outlive the scene's Interface object. Until the next Awake takes
// new ones they still refer to the old scene's elements, so read them through get() and test the
// result.
tv::Ref<tv::CanvasGroup> Interface::mRaycastBlock;
tv::Ref<tv::CanvasGroup> Interface::mRaycastBlockPanel;
tv::Ref<Panel> Interface::mActivePanel;
tv::Ref<PanelBottom> Interface::mPanelBottom;
tv::Ref<PanelOptions> Interface::mPanelOptions;
tv::Ref<PanelOptionsMain> Interface::mPanelOptionsMain;
tv::Ref<PanelWorkshop> Interface::mPanelWorkshop;
tv::Ref<PanelQuestion> Interface::mPanelQuestion;
tv::Ref<PanelOrders> Interface::mPanelOrders;
tv::Ref<PanelStartOrder> Interface::mPanelStartOrder;
tv::Ref<PanelEndOrder> Interface::mPanelEndOrder;
tv::Ref<PanelStatistics> Interface::mPanelStatistics;
tv::Ref<PanelService> Interface::mPanelService;
tv::Ref<PanelDetached> Interface::mPanelDetached;
tv::Ref<PanelReplace> Interface::mPanelReplace;
tv::Ref<PanelVulcanizationAir> Interface::mPanelVulcanizationAir;
tv::Ref<PanelRight> Interface::mPanelRight;
tv::Ref<PanelRightSingle> Interface::mPanelRightSingle;
tv::Ref<PanelLeft> Interface::mPanelLeft;
tv::Ref<PanelLeftRepair> Interface::mPanelLeftRepair;
tv::Ref<PanelLeftGift> Interface::mPanelLeftGift;
tv::Ref<PanelAuctions> Interface::mPanelAuctions;
tv::Ref<PanelAuction> Interface::mPanelAuction;
tv::Ref<PanelMissingChoose> Interface::mPanelMissingChoose;
tv::Ref<PanelTop> Interface::mPanelTop;
tv::Ref<PanelParking> Interface::mPanelParking;
tv::Ref<PanelWorkshopUpgrade> Interface::mPanelWorkshopUpgrade;
tv::Ref<PanelItemsUpgrade> Interface::mPanelItemsUpgrade;
tv::Ref<PanelAttachDetach> Interface::mPanelAttachDetach;
tv::Ref<PanelParts> Interface::mPanelParts;
tv::Ref<PanelTasks> Interface::mPanelTasks;
tv::Ref<PanelTutorial> Interface::mPanelTutorial;
tv::Ref<PanelInfo> Interface::mPanelInfo;
tv::Ref<PanelBuy> Interface::mPanelBuy;
tv::Ref<PanelShop> Interface::mPanelShop;
tv::Ref<PanelLevel> Interface::mPanelLevel;
tv::Ref<PanelGameSettings> Interface::mPanelGameSettings;
tv::Ref<PanelEndTask> Interface::mPanelEndTask;
tv::Ref<PanelTools> Interface::mPanelTools;
tv::Ref<PanelEndStatistic> Interface::mPanelEndStatistics;
tv::Ref<PanelRank> Interface::mPanelRank;
tv::Ref<tv::RectTransform> Interface::mTutorialArrow;
tv::Ref<tv::Text> Interface::mTextDown;
tv::Ref<tv::Text> Interface::mDebug;
// White at 20 % opacity: SetButton uses it to fade a disabled button without changing its hue.
const tv::Color Interface::mColorDesabled{1.0f, 1.0f, 1.0f, 0.2f};

namespace {

// Opacity that BlockScreen gives the blocker on each call.
constexpr float kDim = 0.6f;

// A null root, a missing object and a missing component all end the same way, with a warning
// naming the path and a null result. The path is relative to root and may go down several levels,
// as in "PanelOptions/PanelOptionsMain".
template <class T>
T* Find(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found interface element: " + path);
    return c;
}

// Assigns even when the lookup fails, so a reference from the previous scene is replaced by null
// and not kept.
template <class T>
void Take(tv::Ref<T>& field, tv::SceneObject* root, const std::string& path) {
    field = Find<T>(root, path);
}

// Passes null on, which lets Awake use a panel that was not found as a root: Find then logs a
// warning for each child and does not crash.
tv::SceneObject* ObjectOf(tv::Component* c) { return c ? c->gameObject() : nullptr; }

} // namespace

// The lists of shown panels and the selected pages are static as well, so without this a new scene
// would start with entries of the old one and IsPanelShown could report panels that are gone.
void Interface::ClearFields() {
    Panel::mShowed.clear();
    PanelMain::mShowed.clear();
    PanelMain::mPanelSelected.Reset();
    PanelMain::mPanelChildSelected.Reset();
    mActivePanel.Reset();
}

void Interface::Awake() {
    // A new workshop scene: nothing of the last one is shown any more.
    ClearFields();
    tv::SceneObject* root = gameObject();

    Take(mRaycastBlock, root, "RaycastBlock");
    // The blockers start switched off, whatever state the scene was saved in; BlockScreen turns
    // the first one on when needed.
    if (mRaycastBlock) mRaycastBlock->gameObject()->SetActive(false);
    Take(mRaycastBlockPanel, root, "RaycastBlockPanel");
    if (mRaycastBlockPanel) mRaycastBlockPanel->gameObject()->SetActive(false);

    Take(mPanelBottom, root, "PanelBottom");
    Take(mPanelOptions, root, "PanelOptions");
    Take(mPanelOptionsMain, root, "PanelOptions/PanelOptionsMain");
    Take(mPanelWorkshop, root, "PanelWorkshop");
    Take(mPanelQuestion, root, "PanelQuestion");
    Take(mPanelOrders, root, "PanelOrders");
    Take(mPanelStartOrder, root, "PanelStartOrder");
    Take(mPanelEndOrder, root, "PanelEndOrder");
    Take(mPanelStatistics, root, "PanelStatistics");
    Take(mPanelService, root, "PanelService");
    Take(mPanelDetached, root, "PanelDetached");
    Take(mPanelReplace, root, "PanelReplace");
    Take(mPanelVulcanizationAir, root, "PanelVulcanizationAir");
    Take(mPanelRight, root, "PanelRight");
    Take(mPanelRightSingle, root, "PanelRightSingle");
    Take(mPanelLeft, root, "PanelLeft");
    Take(mPanelLeftRepair, root, "PanelLeftRepair");
    Take(mPanelLeftGift, root, "PanelLeftGift");
    Take(mPanelAuctions, root, "PanelAuctions");
    Take(mPanelAuction, root, "PanelAuction");
    Take(mPanelMissingChoose, root, "PanelMissingChoose");
    Take(mPanelTop, root, "PanelTop");
    Take(mPanelParking, root, "PanelParking");
    // Must come after mPanelWorkshop has been taken. Five panels are looked up below this object,
    // and all five end up null if the workshop panel is missing.
    tv::SceneObject* workshop = ObjectOf(mPanelWorkshop.get());
    Take(mPanelWorkshopUpgrade, workshop, "PanelWorkshopUpgrade");
    Take(mPanelItemsUpgrade, workshop, "PanelItemsUpgrade");
    Take(mPanelAttachDetach, root, "PanelAttachDetach");
    Take(mPanelParts, workshop, "PanelParts");
    Take(mPanelTasks, root, "PanelTasks");
    Take(mPanelTutorial, root, "PanelTutorial");
    Take(mPanelInfo, root, "PanelInfo");
    Take(mPanelBuy, root, "PanelBuy");
    Take(mPanelShop, workshop, "PanelShop");
    Take(mPanelLevel, root, "PanelLevel");
    // Depends on mPanelOptions taken above. PanelRank further down is reached by its full path
    // from the root instead, so it can be found even when the PanelOptions component is missing.
    Take(mPanelGameSettings, ObjectOf(mPanelOptions.get()), "PanelGameSettings");
    Take(mPanelEndTask, root, "PanelEndTask");
    Take(mPanelTools, workshop, "PanelTools");
    // The object's name is singular while the field is plural; the path has to match the scene,
    // not the field.
    Take(mPanelEndStatistics, root, "PanelEndStatistic");
    Take(mPanelRank, root, "PanelOptions/PanelRank");

    Take(mTutorialArrow, root, "TutorialArrow");
    // Hidden until EnableArrow gives it a parent and a position.
    if (mTutorialArrow) mTutorialArrow->gameObject()->SetActive(false);
    Take(mTextDown, root, "TextDown");
    Take(mDebug, root, "Debug");

    SetPlayerHooks();
}

// The callbacks capture nothing and read the static references when they are called. After a scene
// change they therefore act on the panels taken by the latest Awake, and a panel that is missing
// turns its callback into a no-op.
void Interface::SetPlayerHooks() {
    Player::onRefreshTop = [] {
        if (PanelTop* top = mPanelTop.get()) top->Refresh();
    };
    Player::onSetNewTop = [] {
        if (PanelTop* top = mPanelTop.get()) top->SetNew();
    };
    Player::isPanelShown = [] { return IsPanelShown(); };
    Player::onShowLevel = [] {
        if (PanelLevel* level = mPanelLevel.get()) level->Show();
    };
    Player::onShowTask = [](const std::shared_ptr<Task>& task) {
        if (PanelEndTask* panel = mPanelEndTask.get()) {
            // Set comes before Show so that the panel already holds this task when it opens. The
            // achievement and garage callbacks keep the same order.
            panel->Set(task);
            panel->Show();
        }
    };
    Player::onShowAchievement = [](const std::shared_ptr<Achievement>& statistic) {
        if (PanelEndStatistic* panel = mPanelEndStatistics.get()) {
            panel->Set(statistic);
            panel->Show();
        }
    };
    PrivateGarageData::onGarageFull = [] {
        // Reuses the general info panel, so its previous text is replaced by the MaxGarage one.
        if (PanelInfo* info = mPanelInfo.get()) {
            info->Set(TranslateState::MaxGarage);
            info->Show();
        }
    };
}

// ---------------------------------------------------------------- blockers

void Interface::BlockScreen(bool state) {
    tv::CanvasGroup* block = mRaycastBlock.get();
    if (!block) return;
    block->gameObject()->SetActive(state);
    // Written on each call, even when switching off, so it undoes an earlier BlockScreenAlphaHide.
    // For an invisible blocker call BlockScreen(true) first and BlockScreenAlphaHide after it; the
    // other order leaves it dimmed.
    block->alpha = kDim;
}

void Interface::BlockScreenAlphaHide() {
    // Changes only the opacity; the blocker's object stays active until BlockScreen(false).
    if (tv::CanvasGroup* block = mRaycastBlock.get()) block->alpha = 0.0f;
}

// ---------------------------------------------------------------- hint line, arrow, debug

void Interface::SetTextDown(TranslateState name, bool empty) {
    // With empty set, name is ignored and the line is cleared. Visibility is separate: the text
    // can be prepared while the line is hidden and appears with ShowTextDown.
    if (tv::Text* t = mTextDown.get()) t->SetText(empty ? std::string() : Localization::Get(name));
}

void Interface::ShowTextDown() {
    if (tv::Text* t = mTextDown.get()) t->gameObject()->SetActive(true);
}

void Interface::HideTextDown() {
    if (tv::Text* t = mTextDown.get()) t->gameObject()->SetActive(false);
}

void Interface::EnableArrow(tv::SceneObject* parent, const tv::Vec2& position, float angle) {
    tv::RectTransform* arrow = mTutorialArrow.get();
    if (!arrow) return;
    tv::SceneObject* o = arrow->gameObject();
    // Reparent first, then write position, angle and scale, so that the values given by the caller
    // are the last ones set and hold under the new parent.
    o->SetParent(parent, true);
    arrow->anchoredPosition = position;
    arrow->SetRotation(angle);
    // Resets the scale to 1, so nothing is carried over from the arrow's previous parent.
    o->transform().localScale = tv::Vec3(1.0f);
    o->SetActive(true);
}

void Interface::DisableArrow() {
    if (tv::RectTransform* arrow = mTutorialArrow.get()) arrow->gameObject()->SetActive(false);
}

// Either pointer may be null. The button's own image and the separate icon get the same tint, so
// with state false both turn white at 0.2 opacity and the button stops reacting.
void Interface::SetButton(tv::Button* button, tv::Image* icon, bool state) {
    const tv::Color tint = state ? tv::Color(1.0f, 1.0f, 1.0f, 1.0f) : mColorDesabled;
    if (button) {
        button->interactable = state;
        if (auto* image = button->gameObject()->GetComponent<tv::Image>()) image->color = tint;
    }
    if (icon) icon->color = tint;
}

// Switches only the reaction of the back and home buttons. Unlike SetButton it leaves their
// colours alone, so they look the same while locked.
void Interface::SetPanelBottomInput(bool state) {
    PanelBottom* bottom = mPanelBottom.get();
    if (!bottom) return;
    if (tv::Button* back = bottom->mBack.get()) back->interactable = state;
    if (tv::Button* home = bottom->mHome.get()) home->interactable = state;
}

void Interface::SetDebug(const std::string& text) {
    if (tv::Text* t = mDebug.get()) t->SetText(text);
}

// ---------------------------------------------------------------- back key

bool Interface::IsPanelShown() { return Panel::ShowedCount() > 0 || PanelMain::ShowedCount() > 0; }

// Asks whether to quit. The function itself makes no PanelMain check, unlike IsPanelShown, so an
// open page alone is no reason here to skip the question.
void Interface::OnBackKey() {
    PanelQuestion* question = mPanelQuestion.get();
    // An open dialog keeps its own text and answers.
    if (!question || Panel::AnyShowed()) return;
    // Both answers look up GameInput when they are given, not when the question opens, so no
    // pointer is held while the dialog waits.
    question->Set(
        TranslateState::Quit,
        [] {
            // GameInput decides what yes means when the scene has one; without it the application
            // quits directly.
            if (auto* input = tv::SceneManager::FindObjectOfType<GameInput>()) input->onYes();
            else tv::Application::Quit();
        },
        [] {
            // Without a GameInput this answer has nothing further to do.
            if (auto* input = tv::SceneManager::FindObjectOfType<GameInput>()) input->onNo();
        });
    question->Show();
}

// ---------------------------------------------------------------- dump

namespace {

// Returning nullptr produces a JSON null, so a missing component or object stays visible in the
// dump as null and not as an empty name.
nlohmann::json NameOf(const tv::Component* c) {
    if (!c || !c->gameObject()) return nullptr;
    return c->gameObject()->name;
}

// Null means the blocker was not found, while active false means it exists but is switched off.
// activeSelf is the object's own flag and says nothing about its parents.
nlohmann::json Blocker(const tv::Ref<tv::CanvasGroup>& group) {
    tv::CanvasGroup* g = group.get();
    if (!g) return nullptr;
    return {{"active", g->gameObject()->activeSelf()}, {"alpha", g->alpha}};
}

} // namespace

// Builds the state from the live references on each call and keeps no copy. Most keys carry the
// names of the fields they come from.
nlohmann::json Interface::DumpState() {
    nlohmann::json j;
    Panel::ShowedCount();
    PanelMain::ShowedCount();
    nlohmann::json modal = nlohmann::json::array(), hiding = nlohmann::json::array(), pages = nlohmann::json::array();
    for (auto& p : Panel::mShowed) {
        modal.push_back(NameOf(p.get()));
        // A panel that is still hiding remains in mShowed, so it is listed under both keys.
        if (p->IsHiding()) hiding.push_back(NameOf(p.get()));
    }
    for (auto& p : PanelMain::mShowed) pages.push_back(NameOf(p.get()));
    j["mShowed"] = modal;
    j["hiding"] = hiding;
    j["pagesShowed"] = pages;
    j["mPanelSelected"] = NameOf(PanelMain::mPanelSelected.get());
    j["mPanelChildSelected"] = NameOf(PanelMain::mPanelChildSelected.get());
    j["mActivePanel"] = NameOf(mActivePanel.get());
    j["mRaycastBlock"] = Blocker(mRaycastBlock);
    j["mRaycastBlockPanel"] = Blocker(mRaycastBlockPanel);
    // The flat tutorial arrow: the point it points at (script pixels) and its turn from pointing down.
    if (tv::RectTransform* arrow = mTutorialArrow.get()) {
        // Screen positions count y from the bottom, the dump from the top, hence the subtraction
        // below: at a screen height of 1080, y = 200 is reported as 880.
        const tv::Vec2 at = arrow->ScreenPosition();
        // activeInHierarchy also takes the parents into account: an arrow switched on below a
        // hidden panel is reported as inactive. Without an arrow the key is left out altogether.
        j["arrow"] = {{"active", arrow->gameObject()->activeInHierarchy()},
                      {"at", {at.x, tv::UiSystem::ScreenSize().y - at.y}},
                      {"angle", arrow->gameObject()->transform().localEulerAngles().z}};
    }
    if (PanelTop* top = mPanelTop.get()) {
        nlohmann::json buttons = nlohmann::json::array();
        // A missing button adds null and is not skipped, so positions in the array still match the
        // indices of mButton.
        for (auto& b : top->mButton) buttons.push_back(b ? nlohmann::json(b->interactable) : nlohmann::json(nullptr));
        auto text = [](const tv::Ref<tv::Text>& t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); };
        // For mTopButton and mCoinsButton a missing button is reported as false, the same as a
        // disabled one; the array and the texts use null for missing.
        j["top"] = {{"mBlockForce", top->mBlockForce},
                    {"mServiceEnabled", top->mServiceEnabled},
                    {"mTimerActive", top->mTimerActive},
                    {"mTopButton", top->mTopButton ? top->mTopButton->interactable : false},
                    {"mCoinsButton", top->mCoinsButton ? top->mCoinsButton->interactable : false},
                    {"mButton", buttons},
                    {"mCash", text(top->mCash)},
                    {"mCoins", text(top->mCoins)},
                    {"mLevel", text(top->mLevel)},
                    {"mPoints", text(top->mPoints)}};
    } else {
        // Unlike "arrow", the "top" key is written even when the panel is missing.
        j["top"] = nullptr;
    }
    return j;
}

// Registers a function under "ui" and not a snapshot, so the state is gathered when that function
// is called.
void Interface::RegisterDump() { tv::Dump::Register("ui", [] { return DumpState(); }); }
