#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"

class SingleCar;
class Unit;

// Builds a bike object (bike component, Body, groups, parts with colliders, doors, paint and
// construction lists, attachment graph) from a placeholder hierarchy named after a model.
class CarBuilder : public tv::Component {
    TV_COMPONENT(CarBuilder)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::Ref<tv::SceneObject> mCar;
    tv::Ref<tv::SceneObject> mBody;

    void Build();
    void BuildDoor(SingleCar* car, tv::SceneObject* doors, tv::SceneObject* parent);
    void BuildParts(SingleCar* car, tv::SceneObject* parts, tv::SceneObject* parent);
    // The bike's look for a ride: the part models of the placeholder hierarchy under its groups in
    // a child "Body", as Build places them, collision helpers hidden, no workshop components.
    // Nothing happens when the hierarchy already has its "Body".
    static void BuildLook(tv::SceneObject* placeholderRoot);
    // Where an object found by its path under the placeholder root ("_N/C1_N_Bak/Lakier") is in the
    // built look ("Body/N/C1_N_Bak/Lakier"); empty for a path outside the groups.
    static std::string LookPath(const std::string& placeholderPath);
    static Unit* GetUnit(const std::vector<tv::Ref<Unit>>& units, const std::string& name);

    // The model and part names a placeholder stands for.
    static void SplitPlaceholder(const std::string& placeholder, std::string& model, std::string& part);
    // A wheel part's name under its wheel group ("C1_K_Kolo" under "K1" gives "C1_K1_Kolo").
    static std::string WheelName(const std::string& part, const std::string& group);
};
