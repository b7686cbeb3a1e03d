#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

class Unit;

// The fan-belt game: drag each roll onto its axle.
class FanBeltGame : public tv::Component {
    TV_COMPONENT(FanBeltGame)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mCanUse = true;

    void Show(Unit* unit);
    void Hide();
    void Done();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpFanBeltGame();
