#pragma once
#include <memory>
#include <string>

#include "game/ui/PanelSide.h"

namespace tv { class Sprite; }

// The left side panel of every repair game.
class PanelLeftRepair : public PanelSide {
    TV_COMPONENT(PanelLeftRepair)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
    }

    void Awake() override;
    void Start() override;

    // The running repair's action icon, its kind ("R" the bench) and its progress in percent.
    static std::shared_ptr<tv::Sprite> mIcon;
    static std::string mKind;
    static int mProgress;
    static void Set(const std::shared_ptr<tv::Sprite>& icon, const std::string& kind);
    static void UpdateProgress(int percent);
};
