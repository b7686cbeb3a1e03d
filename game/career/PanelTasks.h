#pragma once
#include "game/ui/PanelMain.h"

#include <memory>
#include <vector>

class Task;
class TaskItem;

// The tasks: a top menu page with one entry per current task, in the order they were added.
class PanelTasks : public PanelMain {
    TV_COMPONENT(PanelTasks)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<TaskItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent; // "ScrollView/Viewport/Content"

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Back() override;

    // The task's entry; called for every task offered or loaded, also while the page is hidden.
    void Add(const std::shared_ptr<Task>& task);
    // Releases the entry of that very task, if any.
    void Remove(const std::shared_ptr<Task>& task);
};
