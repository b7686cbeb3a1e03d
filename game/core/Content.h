#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "game/core/Audio.h"
#include "game/core/SharedTypes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tv {
class AudioClip;
class Material;
class Sprite;
class Texture;
} // namespace tv

// The packaged resources the workshop scene shares: icons, part pictures, interface templates,
// tool templates, sounds, the part state materials and a few shared colours.
class Content : public tv::Component {
    TV_COMPONENT(Content)
public:
    template <class B>
    static void Reflect(B&) {}

    static std::vector<std::shared_ptr<tv::Sprite>> mIcons;
    static std::vector<std::shared_ptr<tv::Sprite>> mUnits;
    // Interface templates under "Prefabs/UI"; a template's root object carries the rect.
    static std::vector<std::shared_ptr<tv::Template>> mItemUI;
    static std::shared_ptr<tv::Material> mMaterialSelected;
    static std::shared_ptr<tv::Material> mMaterialSelectedGlass;
    static std::shared_ptr<tv::Material> mMaterialDetachAttach;
    static std::shared_ptr<tv::Material> mMaterialDetachAttachGlass;
    static std::shared_ptr<tv::Material> mMaterialNeedDetach;
    static std::shared_ptr<tv::Material> mMaterialNeedDetachGlass;
    static std::shared_ptr<tv::Material> mMaterialMissing;
    static std::shared_ptr<tv::Material> mMaterialDetached;
    static std::shared_ptr<tv::Material> mMaterialDiagnosed;
    static std::shared_ptr<tv::Sprite> mButtonNormal;
    static std::shared_ptr<tv::Sprite> mButtonPressed;
    static std::shared_ptr<tv::Sprite> mButtonDisabled;
    static std::shared_ptr<tv::Sprite> mButtonDisabledPressed;
    static std::shared_ptr<tv::Sprite> mButtonSimple;
    static std::vector<std::shared_ptr<tv::Template>> mTools;
    static std::shared_ptr<tv::Texture> mBacteriaRed;
    static std::shared_ptr<tv::Texture> mBacteriaBlue;
    static std::shared_ptr<tv::Template> mPrefabOrderItem;
    static std::shared_ptr<tv::Template> mPrefabFacebookItem;
    static std::shared_ptr<tv::Template> mPrefabAuctionItem;
    static std::shared_ptr<tv::Template> mPrefabTaskItem;
    static std::shared_ptr<tv::Template> mPrefabParkingItem;
    static std::shared_ptr<tv::Template> mPrefabServiceItem;
    static std::shared_ptr<tv::Template> mPrefabLevelItem;
    static std::shared_ptr<tv::Template> mPrefabChooseItem;
    static std::shared_ptr<tv::Template> mPrefabUnitItem;
    static std::shared_ptr<tv::Template> mPrefabDetachedItem;
    static const tv::Color mColorNew;
    static const tv::Color mColorCash;
    static const tv::Color mColorGreen;
    static const tv::Color mColorYellow;
    static const tv::Color mColorRed;
    static std::vector<std::shared_ptr<tv::AudioClip>> mSounds;
    static const int mClients = 25;

    // Loads the fixed folders again; each call replaces what the last one loaded.
    static void Init();

    // First match by exact name; a miss logs one "Not found ..." line per name and gives nothing.
    static std::shared_ptr<tv::Sprite> GetIcon(const std::string& name);
    static std::shared_ptr<tv::Template> GetItemUI(const std::string& name);
    static std::shared_ptr<tv::Template> GetTool(const std::string& name);
    static std::shared_ptr<tv::AudioClip> GetAudio(SoundType type);
    // Part picture; every "Komputer" part shares the first "Komputer" picture, likewise
    // "Klimatyzator". A miss gives nothing silently.
    static std::shared_ptr<tv::Sprite> GetUnitUI(const std::string& name);

    // Loaded by path on every call.
    static std::shared_ptr<tv::Template> GetCar(CarState state);
    static std::shared_ptr<tv::Template> GetPart(const std::string& name, CarState car);
    static std::shared_ptr<tv::Material> GetCarWindowMaterial(CarState state, bool destroyed);
    static std::shared_ptr<tv::Material> GetCarMaterial(CarState state, const std::string& name,
                                                        const std::string& type);
    static std::shared_ptr<tv::Template> GetBuildingElement(int building, const std::string& name);

private:
    // Lines already written for misses, so a name asked every frame logs once.
    static std::set<std::string> mReported;
    static void ReportMissing(const std::string& line);
};
