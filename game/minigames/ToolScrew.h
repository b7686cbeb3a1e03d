#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

class Unit;

// The wrench game: turn the bolt out with the right wrench.
class ToolScrew : public tv::Component {
    TV_COMPONENT(ToolScrew)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::Ref<tv::SceneObject> mWrenchSet;       // placeholder of the flat wrench
    tv::Ref<tv::SceneObject> mWrenchSocketSet; // placeholder of the socket wrench

    void Show(Unit* unit);
    void ShowWithWrench(int wrench);
    void ShowedInfoWrenchNotCorrect();
    void Hide();
    void Hide(bool detached);
    void Done();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpToolScrew();
