#pragma once
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <memory>

class Task;

// The finished-task pop-up: its button collects the task's reward.
class PanelEndTask : public Panel {
    TV_COMPONENT(PanelEndTask)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelEndTask::onClick);
    }

    std::shared_ptr<Task> mTask;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mTitle;
    tv::Ref<tv::Text> mInfo;

    void Awake() override;
    void Start() override;
    void Show() override;
    // Hides the pop-up and collects the reward; once per showing.
    void onClick();
    void Set(const std::shared_ptr<Task>& task);
};
