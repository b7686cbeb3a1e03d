#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

class Unit;

// The tyre game at the tyre station: tyre off, tyre on, pressure, balancing.
class Vulcanization : public tv::Component {
    TV_COMPONENT(Vulcanization)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mCanUse = true;

    void Show(Unit* unit);
    void Hide();
    void Done();
    void AirDone();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpVulcanization();
