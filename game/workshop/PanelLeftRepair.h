#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelSide.h"

namespace tv { class Sprite; }

// The left side panel of every repair game: the action icon, the progress and the coin skip.
class PanelLeftRepair : public PanelSide {
    TV_COMPONENT(PanelLeftRepair)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
        b.Handler("onCoins", &PanelLeftRepair::onCoins);
    }

    // A repair game the coin skip can finish: whether it runs now, and its finish.
    struct Game {
        std::function<bool()> running;
        std::function<void()> done;
    };
    // The games by kind ("C", "F", "S", "AC", "V"); each game puts itself here when it exists.
    // The bench ("R") is known without.
    static Game& GameOf(const std::string& kind);
    // The game of that kind runs now.
    static bool Running(const std::string& kind);

    tv::Ref<tv::Text> mProgress;
    tv::Ref<tv::Text> mCoinsPrice;  // the coin skip's price on its button
    tv::Ref<tv::Image> mRepairIcon;
    int mCoins = 0;
    std::string mType;

    void Awake() override;
    void Start() override;
    // Shows the icon and records the kind of the game running now.
    void Set(const std::shared_ptr<tv::Sprite>& icon);
    void UpdateProgress(float count, float max);
    void UpdateProgress(float progress);
    void onCoins();
    void onYes();
    void onNo();
    void CoinsEvent();
};
