/*
 * Lists what becomes available at the player's current level and sizes the pop-up to fit the
 * result. Show starts the Showing coroutine, which empties the old list and then walks licences,
 * tools, buildings and bike parts, yielding a frame between these groups. Each entry goes through
 * an Add method to CreateItem, which takes a pooled LevelItem and records it in mItems.
 * JustShowing marks a run in progress and mLevelTaken tells whether that run has already cleared
 * Player::mInfoLevel; Hide and OnDisable both rely on them through EndRun to stop a run halfway.
 */
#include "game/career/PanelLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "game/career/Building.h"
#include "game/career/BuildingElement.h"
#include "game/career/Career.h"
#include "game/career/LevelItem.h"
#include "game/career/Licence.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolData.h"
#include "game/texts/Localization.h"
#include "game/vehicles/CarData.h"

namespace {

// Yields null when the root, the path or the component is missing, so the references built from it
// may be empty and are tested before use.
template <class T>
T* Child(tv::SceneObject* root, const char* path) {
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

} // namespace

void PanelLevel::Awake() {
    Panel::Awake();
    tv::SceneObject* root = gameObject();
    mItemsContent.Reset(Child<tv::RectTransform>(root, "Items/Viewport/Content"));
    mItemsScroll.Reset(Child<tv::RectTransform>(root, "Items"));
    mTitle.Reset(Child<tv::Text>(root, "Title"));
    mInfo.Reset(Child<tv::Text>(root, "Info"));
}

void PanelLevel::Show() {
    ShowSilent();
    StartRoutine(Showing());
}

// EndRun stops all routines of this panel, so it comes before Panel::Hide; the other way round it
// would also stop any routine that the base hide starts.
void PanelLevel::Hide() {
    if (IsHiding() || !IsListed()) return;
    EndRun();
    Panel::Hide();
}

void PanelLevel::OnDisable() {
    EndRun();
}

// Does nothing once a run has finished. If the run was cut before its first frame passed,
// mInfoLevel is still set and is cleared here; if the run had already cleared it, a flag raised
// since then is left alone.
void PanelLevel::EndRun() {
    if (!JustShowing) return;
    StopAllRoutines();
    JustShowing = false;
    if (!mLevelTaken) Player::mInfoLevel = false;
}

// Repeats the guard of Hide so that a press that closes nothing makes no sound either.
void PanelLevel::onAccept() {
    if (IsHiding() || !IsListed()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}

// Returns null when the pool gives no object or the object has no LevelItem; the Add methods then
// skip that entry.
LevelItem* PanelLevel::CreateItem() {
    tv::SceneObject* parent = mItemsContent ? mItemsContent->gameObject() : gameObject();
    tv::SceneObject* obj = PoolManager::CreateLevelItem(parent);
    LevelItem* item = obj ? obj->GetComponent<LevelItem>() : nullptr;
    if (!item) return nullptr;
    // A pooled object may keep its place and scale from earlier use, so order, scale and position
    // are set anew; being last keeps the rows in the order they were added.
    obj->SetAsLastSibling();
    obj->transform().localScale = tv::Vec3(1.0f);
    if (tv::RectTransform* r = obj->GetComponent<tv::RectTransform>()) r->anchoredPosition = {0, 0};
    mItems.emplace_back(item);
    return item;
}

// Runs at the start of a showing, not on hiding, so the old rows stay in place while the pop-up
// closes.
void PanelLevel::RemoveItems() {
    for (auto& item : mItems)
        if (LevelItem* i = item.get()) PoolManager::DestroyLevelItem(i->gameObject());
    mItems.clear();
}

void PanelLevel::AddLicence(const LicenceData& licence) {
    if (LevelItem* i = CreateItem()) i->SetLicence(licence);
}
void PanelLevel::AddTool(const ToolData& tool) {
    if (LevelItem* i = CreateItem()) i->SetTool(tool);
}
void PanelLevel::AddBuilding(const BuildingData& building) {
    if (LevelItem* i = CreateItem()) i->SetBuilding(building);
}
void PanelLevel::AddCar(const CarData& car) {
    if (LevelItem* i = CreateItem()) i->SetCar(car);
}
void PanelLevel::AddUnit(const UnitData& unit) {
    if (LevelItem* i = CreateItem()) i->SetUnit(unit);
}

// Lists elements only for a bought building. The cast is there because GetElementsAvailable is
// called on a non-const Building; the level is not tested here, so the choice of elements rests
// with that call.
void PanelLevel::AddBuildingElement(const Building& building) {
    if (!building.mBought) return;
    for (const auto& element : const_cast<Building&>(building).GetElementsAvailable())
        if (element && element->mData)
            if (LevelItem* i = CreateItem()) i->SetBuildingElement(*element->mData);
}

// Compares displayed text, not identity, across all rows listed so far: two licences whose names
// translate to the same string give one row.
bool PanelLevel::IsCaption(const std::string& caption) const {
    return std::any_of(mItems.begin(), mItems.end(),
                       [&](const tv::Ref<LevelItem>& i) { return i && i->Caption() == caption; });
}

tv::Routine PanelLevel::Showing() {
    tv::Log::Info("Showing");
    // A second Show during a run must not empty the list being filled, so this call waits a frame
    // and ends.
    if (JustShowing) {
        co_await tv::NextFrame{};
        co_return;
    }
    JustShowing = true;
    mLevelTaken = false;
    RemoveItems();
    co_await tv::NextFrame{};

    // Licences.
    Player::mInfoLevel = false;
    // Set together with clearing mInfoLevel, with no yield between, so EndRun never sees one
    // without the other.
    mLevelTaken = true;
    if (tv::Text* t = mTitle.get()) t->SetText(Localization::Get(TranslateState::CongratulationsPlayer, Player::mLevel));
    if (tv::Text* t = mInfo.get()) t->SetText(Localization::Get(TranslateState::AvailableNewItems));
    for (const auto& licence : Career::mLicences) {
        if (!licence || !licence->mData || licence->mData->mLevel != Player::mLevel) continue;
        if (!IsCaption(Localization::Get(licence->mData->mName))) AddLicence(*licence->mData);
    }
    co_await tv::NextFrame{};

    // Tool sets.
    for (const auto& tool : Career::mTools) {
        if (!tool || !tool->mData || tool->mData->mLevel != Player::mLevel) continue;
        if (!IsCaption(Localization::Get(tool->mData->mName))) AddTool(*tool->mData);
    }
    co_await tv::NextFrame{};

    // Buildings, each followed by its elements of this level.
    for (const auto& building : Career::mBuildings) {
        if (!building || !building->mData) continue;
        // The level test covers only the building's own row. A building bought at an earlier level
        // adds no row for itself but can still contribute elements.
        if (building->mData->mLevel == Player::mLevel && !IsCaption(Localization::Get(building->mData->mName)))
            AddBuilding(*building->mData);
        AddBuildingElement(*building);
    }
    co_await tv::NextFrame{};

    // Every licensed model with parts of this level, once, followed by those parts.
    std::vector<const CarData*> walked;
    for (const auto& licence : Career::mLicences) {
        if (!licence || !licence->mData || !licence->mBought) continue;
        const CarData* car = CarData::Get(licence->mData->mCar);
        // Several licences may name the same model. It is noted before its parts are checked, so a
        // model without parts of this level is not scanned twice.
        if (!car || std::find(walked.begin(), walked.end(), car) != walked.end()) continue;
        walked.push_back(car);
        const bool any = std::any_of(car->mParts.begin(), car->mParts.end(),
                                     [](const UnitData* u) { return u && u->mLevel == Player::mLevel; });
        if (!any) continue;
        AddCar(*car);
        for (const UnitData* unit : car->mParts)
            if (unit && unit->mLevel == Player::mLevel) AddUnit(*unit);
    }

    const bool any = !mItems.empty();
    // With nothing to list, the pop-up shrinks to 468 by 244 and the info line and scroll area are
    // hidden, leaving the title.
    if (tv::RectTransform* r = mRect.get()) r->sizeDelta = any ? tv::Vec2{870, 470} : tv::Vec2{468, 244};
    if (tv::Text* t = mInfo.get()) t->gameObject()->SetActive(any);
    if (tv::RectTransform* s = mItemsScroll.get()) s->gameObject()->SetActive(any);
    Audio::PlayOneTime(SoundType::Popup);
    // The widths read below are valid only after layout has taken in the new rows and size, hence
    // the immediate rebuild.
    if (tv::RectTransform* r = mRect.get()) tv::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    if (tv::RectTransform* content = mItemsContent.get()) {
        const float width = content->rect().width();
        const float popup = mRect ? mRect->rect().width() : 0.0f;
        const float scroll = mItemsScroll ? mItemsScroll->rect().width() : 0.0f;
        // Content wider than the pop-up is shifted by half of what exceeds the scroll area:
        // content 1000 wide in a scroll area of 800 moves by 100. Otherwise the offset returns to
        // zero, undoing that of an earlier, longer list.
        content->anchoredPosition = width > popup ? tv::Vec2{(width - scroll) * 0.5f, 0.0f} : tv::Vec2{0.0f, 0.0f};
    }
    JustShowing = false;
}
