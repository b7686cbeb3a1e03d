#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

class Unit;

// The wrench cabinet: two drawers of wrenches; a tap on a wrench hands its size to the wrench game.
class Toolbox : public tv::Component {
    TV_COMPONENT(Toolbox)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mCanUse = true;

    void Show();
    void Hide();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpToolbox();
