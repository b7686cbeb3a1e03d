#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <memory>
#include <string>
#include <vector>

class Building;
class BuildingData;
class CarData;
class LevelItem;
class LicenceData;
class ToolData;
class UnitData;

// The level-up pop-up: what the new player level makes available, listed over a few frames.
class PanelLevel : public Panel {
    TV_COMPONENT(PanelLevel)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onAccept", &PanelLevel::onAccept);
    }

    std::vector<tv::Ref<LevelItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent; // "Items/Viewport/Content"
    tv::Ref<tv::RectTransform> mItemsScroll;  // "Items"
    tv::Ref<tv::Text> mTitle;
    tv::Ref<tv::Text> mInfo;
    bool JustShowing = false;

    void Awake() override;
    void OnDisable() override;
    void Show() override;
    void Hide() override;
    // The pop-up's button: closes it, once per showing.
    void onAccept();

    LevelItem* CreateItem();
    void RemoveItems();
    void AddLicence(const LicenceData& licence);
    void AddTool(const ToolData& tool);
    void AddBuilding(const BuildingData& building);
    void AddBuildingElement(const Building& building);
    void AddCar(const CarData& car);
    void AddUnit(const UnitData& unit);

private:
    bool mLevelTaken = false; // this run has cleared the player's pending level-up
    tv::Routine Showing();
    bool IsCaption(const std::string& caption) const;
    // A run cut off early neither sticks nor leaves the level-up pending.
    void EndRun();
};
