#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <functional>
#include <memory>

class Order;

// The dialog that starts a job from the order board: the client and one complaint per service
// asked for. Set, then Show; an answer hides the dialog, then calls the chosen callback.
class PanelStartOrder : public Panel {
    TV_COMPONENT(PanelStartOrder)
public:
    using EventQuestion = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnYes", &PanelStartOrder::OnYes);
        b.Handler("OnNo", &PanelStartOrder::OnNo);
    }

    tv::Ref<tv::Image> mClient;
    // Holds the six complaint texts; its height follows the texts shown.
    tv::Ref<tv::RectTransform> mServices;
    tv::Ref<tv::Text> mEngine;
    tv::Ref<tv::Text> mWheel;
    tv::Ref<tv::Text> mChassis;
    tv::Ref<tv::Text> mWindow;
    tv::Ref<tv::Text> mLight;
    tv::Ref<tv::Text> mDashboard;
    EventQuestion onYes;
    EventQuestion onNo;
    // The dialog's height without the complaints, as laid out in the content.
    float mHeight = 0.0f;

    void Awake() override;
    // Grows to its base height plus the complaints shown.
    void Show() override;
    void Set(const std::shared_ptr<Order>& order, EventQuestion yes, EventQuestion no);
    // The answers; each works once per showing.
    void OnYes();
    void OnNo();

private:
    tv::Text* TextOf(int type) const;
};
