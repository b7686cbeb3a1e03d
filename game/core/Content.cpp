/*
 * Loads shared sprites, templates, materials, textures and clips into static members and finds
 * them by name. Init fills the lists, and the icon, UI, tool, unit and sound getters search them,
 * so these find nothing before it has run. The getters for cars, parts, car materials and workshop
 * elements instead build a resource path and load on each call. Failures noticed here give null,
 * and several of them also log a warning through ReportMissing.
 */
#include "game/core/Content.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

std::vector<std::shared_ptr<tv::Sprite>> Content::mIcons;
std::vector<std::shared_ptr<tv::Sprite>> Content::mUnits;
std::vector<std::shared_ptr<tv::Template>> Content::mItemUI;
std::shared_ptr<tv::Material> Content::mMaterialSelected;
std::shared_ptr<tv::Material> Content::mMaterialSelectedGlass;
std::shared_ptr<tv::Material> Content::mMaterialDetachAttach;
std::shared_ptr<tv::Material> Content::mMaterialDetachAttachGlass;
std::shared_ptr<tv::Material> Content::mMaterialNeedDetach;
std::shared_ptr<tv::Material> Content::mMaterialNeedDetachGlass;
std::shared_ptr<tv::Material> Content::mMaterialMissing;
std::shared_ptr<tv::Material> Content::mMaterialDetached;
std::shared_ptr<tv::Material> Content::mMaterialDiagnosed;
std::shared_ptr<tv::Sprite> Content::mButtonNormal;
std::shared_ptr<tv::Sprite> Content::mButtonPressed;
std::shared_ptr<tv::Sprite> Content::mButtonDisabled;
std::shared_ptr<tv::Sprite> Content::mButtonDisabledPressed;
std::shared_ptr<tv::Sprite> Content::mButtonSimple;
std::vector<std::shared_ptr<tv::Template>> Content::mTools;
std::shared_ptr<tv::Texture> Content::mBacteriaRed;
std::shared_ptr<tv::Texture> Content::mBacteriaBlue;
std::shared_ptr<tv::Template> Content::mPrefabOrderItem;
std::shared_ptr<tv::Template> Content::mPrefabFacebookItem;
std::shared_ptr<tv::Template> Content::mPrefabAuctionItem;
std::shared_ptr<tv::Template> Content::mPrefabTaskItem;
std::shared_ptr<tv::Template> Content::mPrefabParkingItem;
std::shared_ptr<tv::Template> Content::mPrefabServiceItem;
std::shared_ptr<tv::Template> Content::mPrefabLevelItem;
std::shared_ptr<tv::Template> Content::mPrefabChooseItem;
std::shared_ptr<tv::Template> Content::mPrefabUnitItem;
std::shared_ptr<tv::Template> Content::mPrefabDetachedItem;
const tv::Color Content::mColorNew{0.5f, 1.0f, 0.5f, 1.0f};
// Byte values 95, 237 and 38 scaled to the 0 to 1 range that tv::Color takes here.
const tv::Color Content::mColorCash{95.0f / 255.0f, 237.0f / 255.0f, 38.0f / 255.0f, 1.0f};
const tv::Color Content::mColorGreen{0.5f, 1.0f, 0.5f, 1.0f};
const tv::Color Content::mColorYellow{1.0f, 1.0f, 0.5f, 1.0f};
const tv::Color Content::mColorRed{1.0f, 0.5f, 0.5f, 1.0f};
std::vector<std::shared_ptr<tv::AudioClip>> Content::mSounds;
// Warning texts already logged since the last Init.
std::set<std::string> Content::mReported;

namespace {

// Exact, case-sensitive search from the front: empty entries are skipped and the first of several
// equal names wins.
template <class T>
std::shared_ptr<T> FindByName(const std::vector<std::shared_ptr<T>>& list, const std::string& name) {
    for (const auto& r : list)
        if (r && r->name == name) return r;
    return nullptr;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Folder name of a bike model; "" for Count, None and numbers outside the enumeration.
std::string ModelName(CarState state) {
    const int v = static_cast<int>(state);
    // Count is the exclusive upper bound, so a number past the last model never becomes part of a
    // path. Callers take "" as "no such model" and return null.
    if (v < static_cast<int>(CarState::C_1) || v >= static_cast<int>(CarState::Count)) return "";
    return ToString(state);
}

} // namespace

void Content::ReportMissing(const std::string& line) {
    // insert reports true just for a text not yet in the set, so a lookup that fails again and
    // again logs a single line.
    if (mReported.insert(line).second) tv::Log::Warning(line);
}

void Content::Init() {
    using tv::Resources;
    // Forgetting the old reports lets a repeated Init warn again about names that are still
    // missing.
    mReported.clear();
    mIcons = Resources::LoadAll<tv::Sprite>("Textures/Icons");
    mUnits = Resources::LoadAll<tv::Sprite>("Textures/Units");
    mItemUI = Resources::LoadAll<tv::Template>("Prefabs/UI");

    mMaterialSelected = Resources::Load<tv::Material>("Materials/Selected");
    mMaterialSelectedGlass = Resources::Load<tv::Material>("Materials/SelectedGlass");
    mMaterialDetachAttach = Resources::Load<tv::Material>("Materials/DetachAttach");
    mMaterialDetachAttachGlass = Resources::Load<tv::Material>("Materials/DetachAttachGlass");
    mMaterialNeedDetach = Resources::Load<tv::Material>("Materials/NeedDetach");
    mMaterialNeedDetachGlass = Resources::Load<tv::Material>("Materials/NeedDetachGlass");
    mMaterialMissing = Resources::Load<tv::Material>("Materials/Missing");
    mMaterialDetached = Resources::Load<tv::Material>("Materials/Detached");
    mMaterialDiagnosed = Resources::Load<tv::Material>("Materials/Diagnosed");

    // These come out of mIcons through GetIcon, so the icon list must be loaded first; otherwise
    // each would be null and reported.
    mButtonNormal = GetIcon("BigButton");
    mButtonPressed = GetIcon("BigButtonPressed");
    mButtonDisabled = GetIcon("BigButtonDisabled");
    mButtonDisabledPressed = GetIcon("BigButtonDisabledPressed");
    mButtonSimple = GetIcon("ButtonSimple");

    mTools = Resources::LoadAll<tv::Template>("Prefabs/Tools");

    mBacteriaRed = Resources::Load<tv::Texture>("Textures/BacteriaRed");
    mBacteriaBlue = Resources::Load<tv::Texture>("Textures/BacteriaBlue");

    mPrefabOrderItem = Resources::Load<tv::Template>("Prefabs/UI/OrderItem");
    mPrefabFacebookItem = Resources::Load<tv::Template>("Prefabs/UI/FacebookItem");
    mPrefabAuctionItem = Resources::Load<tv::Template>("Prefabs/UI/AuctionItem");
    mPrefabTaskItem = Resources::Load<tv::Template>("Prefabs/UI/TaskItem");
    mPrefabParkingItem = Resources::Load<tv::Template>("Prefabs/UI/ParkingItem");
    mPrefabServiceItem = Resources::Load<tv::Template>("Prefabs/UI/ServiceItem");
    mPrefabLevelItem = Resources::Load<tv::Template>("Prefabs/UI/LevelItem");
    mPrefabChooseItem = Resources::Load<tv::Template>("Prefabs/UI/ChooseItem");
    mPrefabUnitItem = Resources::Load<tv::Template>("Prefabs/UI/UnitItem");
    mPrefabDetachedItem = Resources::Load<tv::Template>("Prefabs/UI/DetachedItem");

    // A repeated Init replaces this list, but Audio keeps the clips it took on its own first Init.
    mSounds = Resources::LoadAll<tv::AudioClip>("Sounds");
}

// Callers must accept null: WorkshopElement, for one, assigns the result to an image without
// checking it.
std::shared_ptr<tv::Sprite> Content::GetIcon(const std::string& name) {
    if (auto s = FindByName(mIcons, name)) return s;
    ReportMissing("Not found sprite Icon: " + name);
    return nullptr;
}

std::shared_ptr<tv::Template> Content::GetItemUI(const std::string& name) {
    if (auto t = FindByName(mItemUI, name)) return t;
    ReportMissing("Not found UI object: " + name);
    return nullptr;
}

std::shared_ptr<tv::Template> Content::GetTool(const std::string& name) {
    if (auto t = FindByName(mTools, name)) return t;
    ReportMissing("Not found workshop tool: " + name);
    return nullptr;
}

// ToString gives "" for Count and unknown values. The emptiness check keeps such a type from
// matching a clip without a name; it is reported as missing instead.
std::shared_ptr<tv::AudioClip> Content::GetAudio(SoundType type) {
    const std::string name = ToString(type);
    if (!name.empty())
        if (auto c = FindByName(mSounds, name)) return c;
    ReportMissing("Not found sound: " + name);
    return nullptr;
}

// Names containing "Komputer" or "Klimatyzator" share a sprite with their kind: "Komputer_2" gets
// the first sprite whose name contains "Komputer", even if an exact match stands later in the
// list. Other names need an exact match. A miss returns null without a warning, unlike the other
// list getters.
std::shared_ptr<tv::Sprite> Content::GetUnitUI(const std::string& name) {
    const bool computer = Contains(name, "Komputer");
    const bool airCon = Contains(name, "Klimatyzator");
    for (const auto& s : mUnits) {
        if (!s) continue;
        if (computer && Contains(s->name, "Komputer")) return s;
        if (airCon && Contains(s->name, "Klimatyzator")) return s;
        if (s->name == name) return s;
    }
    return nullptr;
}

// Does not use the lists filled by Init. A state outside the model range gives null and logs
// nothing here.
std::shared_ptr<tv::Template> Content::GetCar(CarState state) {
    const std::string model = ModelName(state);
    if (model.empty()) return nullptr;
    return tv::Resources::Load<tv::Template>("Prefabs/Cars/" + model);
}

std::shared_ptr<tv::Template> Content::GetPart(const std::string& name, CarState car) {
    const std::string model = ModelName(car);
    if (model.empty()) {
        // The text holds the part name but not the state, so one part asked for with several
        // invalid states is logged once.
        ReportMissing("Not found car part: " + name);
        return nullptr;
    }
    return tv::Resources::Load<tv::Template>("Parts/" + model + "/" + name);
}

std::shared_ptr<tv::Material> Content::GetCarWindowMaterial(CarState state, bool destroyed) {
    const std::string model = ModelName(state);
    if (model.empty()) return nullptr;
    // Both materials are looked for in the model's own folder, so each model needs its own intact
    // and broken glass under these names.
    return tv::Resources::Load<tv::Material>("Parts/" + model + "/Materials/" +
                                             (destroyed ? "SzybaRozbita1_Plastik_mat" : "SzkloSzyba_Metal_mat"));
}

std::shared_ptr<tv::Material> Content::GetCarMaterial(CarState state, const std::string& name,
                                                      const std::string& type) {
    tv::Log::Info("GetCarMaterial");
    const std::string model = ModelName(state);
    if (model.empty()) return nullptr;
    // name and type are joined without a separator, so an underscore has to come with one of them:
    // "Body" and "_mat" give "Body_mat".
    return tv::Resources::Load<tv::Material>("Parts/" + model + "/Materials/" + name + type);
}

// Buildings are numbered from 1 here, matching the folders W1 and W2. Any other number, 0
// included, is reported and gives null; the report names the element but not the number.
std::shared_ptr<tv::Template> Content::GetBuildingElement(int building, const std::string& name) {
    if (building == 1) return tv::Resources::Load<tv::Template>("Workshops/W1/" + name);
    if (building == 2) return tv::Resources::Load<tv::Template>("Workshops/W2/" + name);
    ReportMissing("Not found workshop object: " + name);
    return nullptr;
}
