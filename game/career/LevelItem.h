#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class BuildingData;
class BuildingElementData;
class CarData;
class LicenceData;
class ToolData;
class UnitData;
namespace tv {
class Sprite;
}

// One entry of the level-up pop-up: a caption and a picture of something the level unlocks.
class LevelItem : public tv::Component {
    TV_COMPONENT(LevelItem)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Image> mBackground;

    void Awake() override;
    void SetIcon(const std::shared_ptr<tv::Sprite>& icon, tv::Vec2 pos, float scale);
    // A bike entry and its parts take the faint simple background.
    void SetBackground(bool simple);

    void SetLicence(const LicenceData& licence);
    void SetTool(const ToolData& tool);
    void SetBuilding(const BuildingData& building);
    void SetBuildingElement(const BuildingElementData& element);
    void SetCar(const CarData& car);
    void SetUnit(const UnitData& unit);

    std::string Caption() const;
};
