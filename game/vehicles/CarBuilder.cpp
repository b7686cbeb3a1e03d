/*
 * Turns a tree of named placeholder objects into a vehicle made of part models. Build creates a
 * separate working car with a SingleCar, units, doors, collision helpers and links between units,
 * while BuildLook replaces the placeholders in place with visible parts only. Both get their names
 * from SplitPlaceholder and WheelName, and LookPath applies the same rules to a path, so a change
 * in naming must be made in all of them together. In Build the parts must exist before the links,
 * which are looked up by unit name.
 */
#include "game/vehicles/CarBuilder.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Door.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Searches from the start after each erase, so a match formed by joining the two ends goes too.
// `what` must not be empty: an empty string is found every time and the loop would not end.
void RemoveAll(std::string& s, const std::string& what) {
    for (size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
}

// The part model a placeholder stands for, made under `parent` and placed like the placeholder;
// nullptr (logged) when the model is not in the resources.
// `traced`: the build names each model it loads in a warning line.
tv::SceneObject* MakePart(const std::string& model, tv::SceneObject* ph, tv::SceneObject* parent, bool traced = false) {
    std::string tmplName, part;
    CarBuilder::SplitPlaceholder(ph->name, tmplName, part);
    const std::string path = "Parts/" + model + "/" + tmplName;
    auto tmpl = tv::Resources::Load<tv::Template>(path);
    if (traced) {
        const std::string described = tmpl ? tmpl->json.value("name", tmplName) + " (template)" : std::string("null");
        tv::Log::Warning(described + "::" + model + "::" + tmplName);
    }
    if (!tmpl) {
        tv::Log::Warning("Part model " + path + " is not in the resources");
        return nullptr;
    }
    tv::SceneObject* inst = tv::SceneLoader::Instantiate(tmpl, parent);
    if (!inst) return nullptr;
    inst->transform().localPosition = ph->transform().localPosition;
    inst->transform().localRotation = ph->transform().localRotation;
    inst->transform().localScale = ph->transform().localScale;
    // The name comes from the parent's name as well as the part, so the parent must already be
    // named.
    inst->name = CarBuilder::WheelName(part, parent->name);
    return inst;
}

// One part model per placeholder; collision helpers hidden.
void BuildLookParts(const std::string& model, tv::SceneObject* parts, tv::SceneObject* parent) {
    // Works on a copy of the child pointers, so the walk does not depend on the live child list
    // while parts are created.
    std::vector<tv::SceneObject*> list;
    for (const auto& c : parts->children()) list.push_back(c.get());
    for (tv::SceneObject* ph : list) {
        tv::SceneObject* inst = MakePart(model, ph, parent);
        if (!inst) continue;
        inst->layer = parent->layer;
        for (const auto& child : inst->children())
            if (Contains(child->name, "Kolizja")) child->SetActive(false);
    }
}

}  // namespace

// Example: "_KT/C1_K_Kolo_X2/Rim" gives "Body/KT/C1_KT_Kolo/Rim". The group loses its underscore,
// the placeholder becomes the part name, and deeper levels are copied unchanged.
std::string CarBuilder::LookPath(const std::string& placeholderPath) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t slash = placeholderPath.find('/', from);
        parts.push_back(placeholderPath.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    // An empty result means the path names no part inside a group: it has one level, or its first
    // level is not an underscore followed by a name.
    if (parts.size() < 2 || parts[0].size() < 2 || parts[0][0] != '_') return "";
    const std::string group = parts[0].substr(1);
    std::string out = "Body/" + group;
    size_t i = 1;
    std::string parent = group;
    // Doors add a level: "_D/Left/C1_D_Szyba" gives "Body/D/Left/C1_D_Szyba". The door's name, not
    // the group's, is then what WheelName receives, as in BuildLook.
    if (parts[0] == "_D") {
        if (parts.size() < 3) return "";
        out += "/" + parts[1];
        parent = parts[1];
        i = 2;
    }
    std::string model, part;
    SplitPlaceholder(parts[i], model, part);
    out += "/" + WheelName(part, parent);
    for (++i; i < parts.size(); ++i) out += "/" + parts[i];
    return out;
}

void CarBuilder::BuildLook(tv::SceneObject* placeholderRoot) {
    // An existing "Body" means the look is already built, so a repeated call does nothing.
    if (!placeholderRoot || placeholderRoot->Find("Body")) return;
    std::string model = placeholderRoot->name;
    // The root's name is the folder of the part models, so "C3(Clone)" must become "C3"; whatever
    // follows the suffix is cut as well.
    if (size_t c = model.find("(Clone)"); c != std::string::npos) model.erase(c);
    // Collected before "Body" is created under the same root, otherwise the new body would be
    // taken for a placeholder.
    std::vector<tv::SceneObject*> placeholders;
    for (const auto& c : placeholderRoot->children()) placeholders.push_back(c.get());
    tv::SceneObject* body = placeholderRoot->CreateChild("Body");
    body->layer = placeholderRoot->layer;
    tv::Vec3 pivot{0.0f};
    std::vector<tv::SceneObject*> groups;
    for (tv::SceneObject* ph : placeholders) {
        if (ph->name == "_N") pivot = ph->transform().localPosition;
        tv::SceneObject* group = body->CreateChild(ph->name.size() > 1 ? ph->name.substr(1) : ph->name);
        group->layer = body->layer;
        group->transform().localPosition = ph->transform().localPosition;
        groups.push_back(group);
        if (ph->name == "_D") {
            std::vector<tv::SceneObject*> doors;
            for (const auto& d : ph->children()) doors.push_back(d.get());
            for (tv::SceneObject* d : doors) {
                tv::SceneObject* door = group->CreateChild(d->name);
                door->layer = body->layer;
                door->transform().localPosition = d->transform().localPosition;
                BuildLookParts(model, d, door);
            }
        } else {
            BuildLookParts(model, ph, group);
        }
    }
    // Moves the body's origin to the "_N" placeholder without moving the parts. With a pivot
    // height of 1 and a group at 3, the body goes to 1 and the group to 2, which still adds up to
    // 3. Without a "_N" the pivot is zero and nothing shifts.
    body->transform().localPosition += pivot;
    for (tv::SceneObject* g : groups) g->transform().localPosition -= pivot;
    // Destroyed last, because their names, positions and children are read up to here.
    for (tv::SceneObject* ph : placeholders) tv::SceneObject::DestroyImmediate(ph);
}

// Drops everything from the first colon, then looks for a marker. "A_X2:5" gives "A" for both
// results; "A_Y2" gives model "A" and part "A2", so several distinct parts can share one model.
// "_X" is tested first and wins if both occur; without a marker both results are the whole base.
void CarBuilder::SplitPlaceholder(const std::string& placeholder, std::string& model, std::string& part) {
    const std::string base = placeholder.substr(0, placeholder.find(':'));
    if (size_t x = base.find("_X"); x != std::string::npos) {
        model = part = base.substr(0, x);
    } else if (size_t y = base.find("_Y"); y != std::string::npos) {
        model = base.substr(0, y);
        part = base.substr(0, y) + base.substr(y + 2);
    } else {
        model = part = base;
    }
}

// Puts the second letter of the group before the last underscore: "C1_K_Kolo" in group "KT"
// becomes "C1_KT_Kolo", so one part name stays distinct across wheel groups. Names without "K_"
// and groups shorter than two letters leave the part unchanged. The "K_" test also guarantees that
// an underscore is found.
std::string CarBuilder::WheelName(const std::string& part, const std::string& group) {
    if (!Contains(part, "K_") || group.size() < 2) return part;
    const size_t last = part.rfind('_');
    std::string name = part;
    name.insert(last, 1, group[1]);
    return name;
}

Unit* CarBuilder::GetUnit(const std::vector<tv::Ref<Unit>>& units, const std::string& name) {
    for (auto& ref : units)
        if (Unit* u = ref.get())
            if (u->gameObject()->name == name) return u;
    return nullptr;
}

void CarBuilder::Build() {
    // The table must be filled before CarData::Get is asked for this car's row further down.
    if (CarData::mList.empty()) CarData::Init();
    const std::string name = gameObject()->name;
    // The builder carries the name that the new car will take. It is renamed for the moment so
    // that the search below finds other objects of that name and not the builder itself, which
    // would be destroyed. The name is then restored, because BuildParts uses it as the model
    // folder.
    gameObject()->name = name + "(building)";
    while (tv::SceneObject* other = tv::SceneManager::Find(name)) tv::SceneObject::DestroyImmediate(other);
    gameObject()->name = name;

    auto carObject = std::make_unique<tv::SceneObject>(name);
    carObject->tag = "Car";
    carObject->layer = 8;
    // The car becomes a sibling of the builder, or a scene root when the builder has no parent.
    tv::SceneObject* car = gameObject()->parent() ? gameObject()->parent()->AddChild(std::move(carObject))
                                                  : gameObject()->scene()->AddRoot(std::move(carObject));
    tv::SceneObject* body = car->CreateChild("Body");
    body->layer = 8;
    // Added before the groups are filled, because BuildParts writes its units and other parts into
    // this component's lists.
    auto* single = car->AddComponent<SingleCar>();
    mCar.Reset(car);
    mBody.Reset(body);

    tv::Vec3 pivot{0.0f};
    std::vector<tv::SceneObject*> groups;
    std::vector<tv::SceneObject*> placeholders;
    for (const auto& c : gameObject()->children()) placeholders.push_back(c.get());
    for (tv::SceneObject* ph : placeholders) {
        if (ph->name == "_N") pivot = ph->transform().localPosition;
        tv::SceneObject* group = body->CreateChild(ph->name.substr(1));
        group->layer = 8;
        group->transform().localPosition = ph->transform().localPosition;
        groups.push_back(group);
        if (ph->name == "_D") BuildDoor(single, ph, group);
        else BuildParts(single, ph, group);
        // These two groups start hidden; they and the groups with "_K" in their name also get the
        // "Group" tag.
        if (ph->name == "_P" || ph->name == "_S") group->SetActive(false);
        if (ph->name == "_P" || ph->name == "_S" || Contains(ph->name, "_K")) group->tag = "Group";
    }
    // Same shift as in BuildLook: the origin moves to "_N" and the parts stay where they are.
    body->transform().localPosition += pivot;
    for (tv::SceneObject* g : groups) g->transform().localPosition -= pivot;

    // Links need every unit to exist, so they are made after all groups are built. Without a data
    // row a unit simply gets no children, and a listed name that matches no unit is logged and
    // skipped.
    CarData* data = CarData::Get(name);
    for (auto& ref : single->mUnits) {
        Unit* u = ref.get();
        if (!u || !data) continue;
        const UnitData* row = data->GetUnit(u->gameObject()->name);
        if (!row) continue;
        for (const auto& childName : row->mDetached) {
            if (childName.empty()) continue;
            if (Unit* child = GetUnit(single->mUnits, childName)) u->mChilds.emplace_back(child);
            else tv::Log::Info("Child is null in unit: " + u->gameObject()->name);
        }
    }
    // The reverse links come from the finished child lists, so mParents mirrors mChilds. A unit
    // listed under two others gets two parents.
    for (auto& ref : single->mUnits)
        if (Unit* u = ref.get())
            for (auto& child : u->mChilds)
                if (child) child->mParents.emplace_back(u);
    // The bike component found its groups before they existed.
    single->mBody.Reset(body);
    single->mEngine.Reset(body->Find("S"));
    single->mChassis.Reset(body->Find("P"));
}

// Each door is its own object between the group and the parts, so its name is the one that
// WheelName sees for them.
void CarBuilder::BuildDoor(SingleCar* car, tv::SceneObject* doors, tv::SceneObject* parent) {
    std::vector<tv::SceneObject*> list;
    for (const auto& c : doors->children()) list.push_back(c.get());
    for (tv::SceneObject* ph : list) {
        tv::SceneObject* door = parent->CreateChild(ph->name);
        door->layer = 8;
        BuildParts(car, ph, door);
        door->AddComponent<Door>();
        door->transform().localPosition = ph->transform().localPosition;
    }
}

// Creates the part models and sorts them by the letter codes in the part name. The tests run in
// order and the first match wins, so a name with both "S_" and "D_" becomes a unit and not a
// neutral part. A part that matches none is still created but enters no list.
void CarBuilder::BuildParts(SingleCar* car, tv::SceneObject* parts, tv::SceneObject* parent) {
    std::vector<tv::SceneObject*> list;
    for (const auto& c : parts->children()) list.push_back(c.get());
    for (tv::SceneObject* ph : list) {
        std::string model, part;
        SplitPlaceholder(ph->name, model, part);
        tv::SceneObject* inst = MakePart(gameObject()->name, ph, parent, true);
        if (!inst) continue;
        inst->layer = 8;

        tv::SceneObject* collision = nullptr;
        for (const auto& child : inst->children()) {
            if (!Contains(child->name, "Kolizja")) continue;
            // The prefix goes before the tag is chosen: "Kolizja_Karoseria" becomes "Karoseria"
            // and gets "CollisionBody", while plain "Kolizja" has no underscore, stays as it is
            // and gets "Collision". Other names get "CollisionGroup".
            RemoveAll(child->name, "Kolizja_");
            // A collider that came with the model is kept; a mesh collider is added only where
            // there is none.
            if (!child->GetComponent<tv::Collider>()) child->AddComponent<tv::MeshCollider>();
            if (auto* r = child->GetComponent<tv::MeshRenderer>()) r->SetEnabled(false);
            if (Contains(child->name, "Karoseria")) child->tag = "CollisionBody";
            else if (child->name == "Kolizja") child->tag = "Collision";
            else child->tag = "CollisionGroup";
            child->layer = 8;
            // With several helpers the last one is kept for the unit; with none it stays null.
            collision = child.get();
        }

        if (Contains(part, "K_") || Contains(part, "S_") || Contains(part, "P_") || Contains(part, "O_") ||
            Contains(part, "R_") || Contains(part, "W_")) {
            auto* unit = inst->AddComponent<Unit>();
            unit->mCollision.Reset(collision);
            // MakePart has already copied the placeholder's pose, so this records the mounted
            // position and rotation.
            unit->mBasePosition = inst->transform().localPosition;
            unit->mBaseRotation = inst->transform().localEulerAngles();
            car->mUnits.emplace_back(unit);
        } else if (Contains(part, "D_") || Contains(part, "N_")) {
            car->mNeutrals.emplace_back(inst);
            // Picks the children to list as neutral materials by name: body pieces, except those
            // also named as plastic or chassis, plus exhaust, chrome and paint pieces.
            for (const auto& child : inst->children()) {
                const std::string& n = child->name;
                if ((Contains(n, "Karoseria") && !Contains(n, "Plastik") && !Contains(n, "Podwozie")) ||
                    Contains(n, "RuryWydechowe") || Contains(n, "Chrom") || Contains(n, "Lakier"))
                    car->mMaterialsNeutral.emplace_back(child.get());
            }
        } else if (Contains(part, "C_")) {
            car->mConstructions.emplace_back(inst);
        }
    }
}
