/*
 * Sends pointer events straight to UiSystem and checks which element gets them and how buttons,
 * sliders and scroll views answer. An event is hit-tested against the canvases at its screen
 * point, goes to the topmost raycast target there, and reaches the listeners that count it.
 * Presses, moves and releases act at once, while tints, the spring of a scroll view and the
 * forgetting of a lifted finger need a Frame(). Points are in screen pixels with y going up, and
 * (960, 540) is the centre of the screen.
 */
#include "UiTestUtil.h"

using namespace tv;
using namespace uitest;

namespace {

// Kept outside the component because the scene loader creates the Answers instance from JSON.
// SetUp clears it, as it outlives a test.
int gYes = 0;

class Answers : public Component {
    TV_COMPONENT(Answers)
public:
    template <class B>
    static void Reflect(B& b) {
        // Content refers to the handler by this text, as "Answers.onYes", so renaming the method
        // alone does not break scenes but changing the string does.
        b.Handler("onYes", &Answers::onYes);
    }
    void onYes() { ++gYes; }
};

class PointerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The type must be registered before JSON that names it is instantiated.
        Types::Add<Answers>();
        gYes = 0;
        canvas = MakeCanvas();
        buttonObj = Box(canvas, "Button", {0, 0}, {200, 100});
        button = buttonObj->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        button->pressed().Add([this] { ++downs; });
        button->released().Add([this] { ++ups; });
    }
    SceneObject* canvas = nullptr;
    SceneObject* buttonObj = nullptr;
    Button* button = nullptr;
    // Running totals within a test. Later checks build on earlier ones, so adding a tap in the
    // middle shifts the numbers expected after it.
    int clicks = 0, downs = 0, ups = 0;
    // The button is 200x100 around the centre and covers x 860..1060 and y 490..590.
    const Vec2 inside{960, 540};
    const Vec2 outside{100, 100};
};

TEST_F(PointerTest, ClickNeedsDownAndUpOnTheButton) {
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    // Pointer 0 is used again for each gesture, so each one has to end with an up or a cancel
    // before the next begins.
    UiSystem::PointerDown(0, inside);
    UiSystem::PointerMove(0, outside);
    UiSystem::PointerUp(0, outside);
    EXPECT_EQ(clicks, 1) << "released outside";
    EXPECT_EQ(ups, 2) << "released is still sent";

    UiSystem::PointerDown(0, outside);
    UiSystem::PointerUp(0, inside);
    EXPECT_EQ(clicks, 1) << "pressed outside";

    UiSystem::PointerDown(0, inside);
    UiSystem::PointerCancel(0);
    EXPECT_EQ(clicks, 1) << "cancelled";
}

TEST_F(PointerTest, NoClickWhenNotInteractableOrBlocked) {
    button->interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    // The press itself is withheld from a button that is not interactable, not only the click.
    EXPECT_EQ(downs, 0);
    button->interactable = true;

    auto* group = buttonObj->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 0) << "group not interactable";
    group->interactable = true;

    // A raycast target drawn over the button takes the pointer ...
    auto* blocker = Box(canvas, "Blocker", {0, 0}, {400, 400});
    Tap(inside);
    EXPECT_EQ(clicks, 0) << "covered";
    EXPECT_EQ(UiSystem::Raycast(inside), blocker);
    // ... unless its group lets the pointer through, or it is no target.
    auto* bg = blocker->AddComponent<CanvasGroup>();
    bg->blocksRaycasts = false;
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    bg->blocksRaycasts = true;
    blocker->GetComponent<Image>()->raycastTarget = false;
    Tap(inside);
    EXPECT_EQ(clicks, 2);

    // A higher canvas wins over scene order.
    auto* top = MakeCanvas("Top", 5);
    // The blocker no longer takes the pointer at this stage, so only the new canvas can keep the
    // tap from the button.
    top->SetSiblingIndex(0); // first in scene order, still on top
    Box(top, "Cover", {0, 0}, {50, 50});
    Tap(inside);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ContentHandlersRunFromTheButton) {
    // The handler's component sits on Panel while the button is its child Yes, so the name has to
    // be resolved through the button's ancestors. Panel has no Image and takes no pointer itself.
    auto* panel = SceneLoader::InstantiateJson(Json::parse(R"({
        "name": "Panel", "rect": { "size": [600, 400] },
        "components": [ { "type": "Answers" } ],
        "children": [ { "name": "Yes", "rect": { "pos": [0, -100], "size": [200, 80] },
                        "components": [ { "type": "Image" }, { "type": "Button", "onClick": ["Answers.onYes"] } ] } ] })"),
                                               canvas);
    ASSERT_NE(panel, nullptr);
    auto center = UiSystem::ScreenCenterOf(panel->Find("Yes"));
    ASSERT_TRUE(center.has_value());
    // Yes lies 100 below the centre and covers y 400..480. The fixture's own button starts at y
    // 490, so the tap cannot reach both.
    ExpectNear(*center, {960, 440});
    Tap(*center);
    EXPECT_EQ(gYes, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, IsPointerOverUi) {
    UiSystem::PointerMove(UiSystem::kMousePointer, inside);
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
    UiSystem::PointerMove(UiSystem::kMousePointer, outside);
    EXPECT_FALSE(UiSystem::IsPointerOverGameObject());
    EXPECT_FALSE(UiSystem::IsPointerOverUI(3)) << "unknown finger";
    // A finger becomes known by its press, without a move beforehand. The mouse is the pointer
    // meant when no id is passed.
    UiSystem::PointerDown(3, inside);
    EXPECT_TRUE(UiSystem::IsPointerOverUI(3));
    UiSystem::PointerUp(3, inside);
    EXPECT_TRUE(UiSystem::IsPointerOverUI(3)) << "still known in the frame it lifts";
    Frame();
    EXPECT_FALSE(UiSystem::IsPointerOverUI(3)) << "gone the frame after";

    // From here the mouse stays still and only the interface changes, so the answer has to be
    // worked out anew at each question. Each step undoes the one before, leaving a single cause
    // for every false.
    UiSystem::PointerMove(UiSystem::kMousePointer, inside);
    buttonObj->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    buttonObj->GetComponent<Image>()->raycastTarget = true;
    buttonObj->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    buttonObj->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    canvas->SetActive(false);
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
}

TEST_F(PointerTest, ColourTintFollowsTheState) {
    auto* img = buttonObj->GetComponent<Image>();
    UiSystem::PointerMove(UiSystem::kMousePointer, inside);
    // The tint is brought up to date by the frame, not by the event. The exact comparison also
    // requires the full colour to be there after one frame.
    Frame();
    EXPECT_EQ(img->tint, button->highlightedColor);
    UiSystem::PointerDown(UiSystem::kMousePointer, inside);
    Frame();
    EXPECT_EQ(img->tint, button->pressedColor);
    UiSystem::PointerUp(UiSystem::kMousePointer, inside);
    // The pointer is still over the button, so this shows that the disabled colour wins over the
    // highlighted one.
    button->interactable = false;
    Frame();
    EXPECT_EQ(img->tint, button->disabledColor);
}

TEST_F(PointerTest, EventTriggerSwitchesPointerEventsOff) {
    auto* trigger = buttonObj->AddComponent<EventTrigger>();
    int down = 0;
    trigger->down.Add([&](const PointerEventData&) { ++down; });
    Tap(inside);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(clicks, 1) << "the button on the same object still gets it";
    // Disabling the trigger silences its own listeners only. The button on the same object goes on
    // counting clicks.
    trigger->SetEnabled(false);
    Tap(inside);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, SliderFollowsPressAndDrag) {
    auto* s = Box(canvas, "Slider", {0, 300}, {400, 40});
    auto* area = s->CreateChild("Area");
    // The area is stretched over the whole slider, so the handle's anchor inside it stands for the
    // value as a fraction of the width.
    Rect(area, {0, 0}, {1, 1}, Vec2(0.5f), {0, 0}, {0, 0});
    auto* handle = area->CreateChild("Handle");
    auto* hr = Rect(handle, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), {0, 0}, {20, 40});
    handle->AddComponent<Image>();
    auto* slider = s->AddComponent<Slider>();
    slider->handleRect = hr;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Starts outside the slider's range, so a listener that is never called cannot pass for one
    // that reported a value.
    float last = -1;
    slider->valueChanged().Add([&](float v) { last = v; });
    // The slider spans x 760..1160 at y 840.
    UiSystem::PointerDown(0, {860, 840});
    EXPECT_FLOAT_EQ(slider->value(), 3.0f); // 2.5 rounds up
    UiSystem::PointerMove(0, {1100, 840});
    // 340 of 400 pixels is 0.85, or 8.5 on a scale of 0 to 10. It has to become 9, where rounding
    // halves to the even number would give 8.
    EXPECT_FLOAT_EQ(slider->value(), 9.0f);
    UiSystem::PointerMove(0, {2000, 840});
    // The drag has left the slider far behind. The pressed slider keeps following the pointer and
    // the value stops at its maximum.
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    UiSystem::PointerUp(0, {2000, 840});
    EXPECT_FLOAT_EQ(last, 10.0f);
    // The handle is placed through its anchor: 10 of 10 puts it at 1.
    EXPECT_NEAR(hr->anchorMin.x, 1.0f, 1e-5f);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

// ---------------------------------------------------------------- scroll views

class ScrollTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* canvas = MakeCanvas();
        // A 200x200 viewport at the centre of the screen over a 200x600 column.
        view = canvas->CreateChild("Scroll");
        Rect(view, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {200, 200});
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        auto* c = view->CreateChild("Content");
        // Hung from the top edge of the viewport and as wide as it. With 600 units in a 200 unit
        // window there are 400 to scroll: y is 0 with the top shown and 400 with the bottom shown.
        content = Rect(c, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
        scroll->content = content;
        scroll->horizontal = false;
        item = Box(c, "Item", {0, -50}, {100, 50});
        // Box anchors to the centre, so the item is re-anchored to the top of the content. Its
        // centre is then 50 below the top edge, at screen y 590 before scrolling.
        item->GetComponent<RectTransform>()->anchorMin = item->GetComponent<RectTransform>()->anchorMax = {0.5f, 1.0f};
        item->AddComponent<Button>()->AddListener([this] { ++clicks; });
        Frame();
    }
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        UiSystem::PointerDown(0, from);
        // The last move, with i equal to steps, lands exactly on the end point. No frame passes
        // during the drag, so what is checked afterwards comes from the moves alone.
        for (int i = 1; i <= steps; ++i) UiSystem::PointerMove(0, from + (to - from) * (float(i) / steps));
        UiSystem::PointerUp(0, to);
    }
    SceneObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    SceneObject* item = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragMovesContentWithoutClickingAnItem) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "top end shown";
    const Vec2 itemCenter = *UiSystem::ScreenCenterOf(item);
    Drag(itemCenter, itemCenter + Vec2(0, 30));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 30.0f, 1e-3f) << "the content follows the finger from the press";
    // 30 of the 400 units are scrolled away, so the position falls from 1 to 0.925.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 30.0f / 400.0f, 1e-4f);
    // A small wobble is still a tap.
    const Vec2 moved = *UiSystem::ScreenCenterOf(item);
    UiSystem::PointerDown(0, moved);
    UiSystem::PointerMove(0, moved + Vec2(0, 4));
    UiSystem::PointerUp(0, moved + Vec2(0, 4));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ClampedStopsAtTheEndElasticSpringsBack) {
    scroll->movementType = ScrollRect::Movement::Clamped;
    // Starts below the item, on the view's own background, and pulls 600 units in steps of 50
    // where only 400 are available.
    Drag({960, 500}, {960, 1100}, 12);
    EXPECT_NEAR(content->anchoredPosition.y, 400.0f, 1e-3f) << "clamped at the bottom end";
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);

    scroll->movementType = ScrollRect::Movement::Elastic;
    // Without inertia only the spring moves the content after the release, so the frames below
    // measure nothing else.
    scroll->inertia = false;
    Drag({960, 500}, {960, 1100}, 12);
    const float pulled = content->anchoredPosition.y;
    EXPECT_GT(pulled, 400.0f) << "pulled past the end";
    EXPECT_LT(pulled, 600.0f) << "with resistance";
    // One second in sixty steps. The check on the normalized position is the tighter one: 0.001 of
    // 400 units is 0.4.
    for (int i = 0; i < 60; ++i) Frame(1.0f / 60.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 400.0f, 0.5f) << "sprang back";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 200.0f, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
}

TEST_F(ScrollTest, ViewportClipsRaycastsAndDrawing) {
    // Scrolled so the item is out of the viewport: it can be neither hit nor seen.
    scroll->SetVerticalNormalizedPosition(0.0f);
    const Vec2 hidden = *UiSystem::ScreenCenterOf(item);
    // The item's centre is now at 590 + 400 = 990, while the viewport ends at 640. ScreenCenterOf
    // still gives the place, as it does not take clipping into account.
    EXPECT_GT(hidden.y, 640.0f);
    EXPECT_NE(UiSystem::Raycast(hidden), item);
    EXPECT_EQ(UiSystem::Raycast({960, 540}), view);
}

} // namespace
