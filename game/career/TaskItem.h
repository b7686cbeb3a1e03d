#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class Task;

// One entry of the tasks page: the task's text, its reward and, for a cyclic task, its progress.
class TaskItem : public tv::Component {
    TV_COMPONENT(TaskItem)
public:
    template <class B>
    static void Reflect(B&) {}

    std::shared_ptr<Task> mTask;
    tv::Ref<tv::Image> mBackground;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mProgress;
    tv::Ref<tv::Text> mPercent;

    void Awake() override;
    void Set(const std::shared_ptr<Task>& task);
    // Refreshes the texts from the task.
    void Set();
    void SetBackground();

    // The task's text with its target in place of every "%v".
    static std::string GetText(const Task& task);
};
