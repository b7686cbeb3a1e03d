#pragma once
#include "game/ui/Panel.h"

#include <memory>

class Task;

// The finished-task pop-up.
class PanelEndTask : public Panel {
    TV_COMPONENT(PanelEndTask)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelEndTask::onClick);
    }

    std::shared_ptr<Task> mTask;

    void Awake() override;
    void Start() override;
    void Show() override;
    // A tap on the pop-up closes it; works once per showing.
    void onClick();
    void Set(const std::shared_ptr<Task>& task) { mTask = task; }
};
