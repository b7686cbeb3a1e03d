#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Tool;

// One card of the tools page: a tool set's icon, its prices or the level that locks it.
class ToolItem : public tv::Component {
    TV_COMPONENT(ToolItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &ToolItem::OnClick);
    }

    std::shared_ptr<Tool> mTool;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;

    void Awake() override;
    void Set(const std::shared_ptr<Tool>& tool);
    void OnClick();
    void onYes();
    void onNo();
};
