// The pointer's hit test and the layouts are kept between frames; every kind of change to the
// interface must still reach them, also fields written directly and by animations.
#include "UiTestUtil.h"

#include <functional>

using namespace tv;
using namespace uitest;

namespace {

// A button under a resting mouse, with the hit test already asked there. Each test then changes
// something without moving the pointer, so an answer kept from before the change shows up as a
// failure.
class StaleHitTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Cleared here and not only at its declaration, because the table tests call SetUp again
        // for each case on the same object.
        downs = 0;
        canvasObj = MakeCanvas();
        panel = canvasObj->CreateChild("Panel");
        Rect(panel, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {600, 400});
        group = panel->AddComponent<CanvasGroup>();
        // An inactive parent held ready for the reparenting case.
        hidden = canvasObj->CreateChild("Hidden");
        hidden->SetActive(false);
        buttonObj = Box(panel, "Button", {0, 0}, {200, 100});
        button = buttonObj->AddComponent<Button>();
        button->pressed().Add([this] { ++downs; });
        // The pointer rests on the button; a frame asks the hit test there.
        UiSystem::PointerMove(UiSystem::kMousePointer, center);
        Frame();
        ASSERT_EQ(UiSystem::Raycast(center), buttonObj);
        ASSERT_TRUE(button->IsHovered());
    }
    // Looked up on each call, so it follows buttonObj when SetUp builds a new one.
    RectTransform* ButtonRect() const { return buttonObj->GetComponent<RectTransform>(); }
    // The same place, held by its left edge; a frame sees it there.
    void FromLeftEdge() {
        // With the pivot on the left edge at x 860 the button still covers 860..1060. A later
        // change of width or rotation then works from that edge and takes the button off the
        // pointer, which changes around the centre would not do.
        ButtonRect()->pivot = {0, 0.5f};
        ButtonRect()->anchoredPosition = {-100, 0};
        Frame();
        ASSERT_EQ(UiSystem::Raycast(center), buttonObj);
    }

    SceneObject* canvasObj = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* hidden = nullptr;
    SceneObject* buttonObj = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    int downs = 0;
    const Vec2 center{960, 540};
};

TEST_F(StaleHitTest, PressAfterTheButtonIsHiddenDoesNotReachIt) {
    buttonObj->SetActive(false);
    Frame();
    // Hover is checked after a frame, since it is the frame that brings it up to date.
    EXPECT_FALSE(button->IsHovered());
    UiSystem::PointerDown(UiSystem::kMousePointer, center);
    UiSystem::PointerUp(UiSystem::kMousePointer, center);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(UiSystem::Raycast(center), nullptr);
    EXPECT_FALSE(UiSystem::IsPointerOverUI());

    buttonObj->SetActive(true);
    Frame();
    UiSystem::PointerDown(UiSystem::kMousePointer, center);
    EXPECT_EQ(downs, 1) << "shown again";
}

struct Change {
    // One row of a table: the change to make, a name for failure messages and the outcome. The
    // functions hold only the fixture's pointer and read its fields when called, so they act on
    // the objects of the latest SetUp and not on those that existed when the table was built.
    const char* what;
    std::function<void()> apply;
    bool hitAfter; // whether the button is still under the resting pointer
};

TEST_F(StaleHitTest, EveryKindOfChangeReachesTheHitTest) {
    const Change changes[] = {
        {"panel deactivated", [this] { panel->SetActive(false); }, false},
        {"image disabled", [this] { buttonObj->GetComponent<Image>()->SetEnabled(false); }, false},
        {"raycast target off", [this] { buttonObj->GetComponent<Image>()->raycastTarget = false; }, false},
        {"group lets the pointer through", [this] { group->blocksRaycasts = false; }, false},
        {"canvas disabled", [this] { canvasObj->GetComponent<Canvas>()->SetEnabled(false); }, false},
        {"reparented under a hidden object", [this] { buttonObj->SetParent(hidden); }, false},
        {"panel moved", [this] { panel->GetComponent<RectTransform>()->anchoredPosition = {400, 0}; }, false},
        {"button moved", [this] { ButtonRect()->anchoredPosition.y = 200; }, false},
        {"button narrowed", [this] {
             FromLeftEdge();
             // The button now covers 860..910. Narrowed about its centre it would cover 935..985
             // and still be under the pointer at 960.
             ButtonRect()->sizeDelta.x = 50;
         }, false},
        {"button anchored to a corner", [this] { ButtonRect()->anchorMin = ButtonRect()->anchorMax = {0, 0}; }, false},
        {"pivot moved", [this] { ButtonRect()->pivot = {-1, 0.5f}; }, false},
        {"panel scaled", [this] { panel->transform().localScale = Vec3(0.0f, 0.0f, 1.0f); }, false},
        {"button turned about its left edge", [this] {
             FromLeftEdge();
             // Half a turn about x 860 swings the button over to 660..860.
             ButtonRect()->SetRotation(180.0f);
         }, false},
        {"moved back while passing the pointer through, then blocking again", [this] {
             // The panel goes back to its place while it lets the pointer through. A hit test that
             // stopped following it in that state would still have it 400 to the right when it
             // blocks again. The frames in between give each state a chance to be remembered.
             auto* rt = panel->GetComponent<RectTransform>();
             rt->anchoredPosition = {400, 0};
             Frame();
             group->blocksRaycasts = false;
             Frame();
             rt->anchoredPosition = {0, 0};
             Frame();
             group->blocksRaycasts = true;
         }, true},
        {"moved back while no target, then a target again", [this] {
             // The same trap for a single image: it returns while it is no raycast target, and its
             // position has to be current once it is one again.
             auto* image = buttonObj->GetComponent<Image>();
             ButtonRect()->anchoredPosition = {0, 300};
             Frame();
             image->raycastTarget = false;
             Frame();
             ButtonRect()->anchoredPosition = {0, 0};
             Frame();
             image->raycastTarget = true;
         }, true},
        {"screen resized", [] { UiSystem::SetScreenSize(960, 540); }, false},
        {"canvas scale changed", [this] {
             // The panel placed from the screen's corner, so that the scale moves i
             auto* p = panel->GetComponent<RectTransform>();
             // Anchored to the corner with this offset, the panel's centre is at the same pixel as
             // before, which the check below confirms. At a scale of 0.1 it lands at (96, 54), far
             // from the pointer.
             p->anchorMin = p->anchorMax = {0, 0};
             p->anchoredPosition = {960, 540};
             Frame();
             ASSERT_EQ(UiSystem::Raycast(center), buttonObj);
             auto* c = canvasObj->GetComponent<Canvas>();
             c->constantScale = true;
             c->scaleFactor = 0.1f;
         }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // SetUp and TearDown are called by hand around each case, within the pair the test
        // framework runs itself. Both therefore have to work when repeated on one fixture object.
        SetUp();
        c.apply();
        // Asked before a frame has passed, so the change must be noticed by the question itself
        // and not only by the frame's update.
        EXPECT_EQ(UiSystem::Raycast(center) == buttonObj, c.hitAfter) << "asked at once";
        Frame();
        EXPECT_EQ(button->IsHovered(), c.hitAfter) << "the next frame";
        // A full press and release at the same point, to show that events use the same answer as
        // Raycast and hover.
        UiSystem::PointerDown(UiSystem::kMousePointer, center);
        UiSystem::PointerUp(UiSystem::kMousePointer, center);
        EXPECT_EQ(downs, c.hitAfter ? 1 : 0);
        TearDown();
    }
}

TEST_F(StaleHitTest, CoversAddedRaisedOrReorderedTakeThePointer) {
    // The covers are 300x300 around the pointer and hide the button when they are on top. Where a
    // cover is made first and changed later, the frame between lets the hit test settle on the old
    // order.
    const Change changes[] = {
        {"cover added", [this] { Box(panel, "Cover", {0, 0}, {300, 300}); }, false},
        {"cover brought to the front", [this] {
             // As first sibling it is drawn before the button and lies beneath it, so the pointer
             // still reaches the button in this frame.
             Box(panel, "Cover", {0, 0}, {300, 300})->SetAsFirstSibling();
             Frame();
             panel->Find("Cover")->SetAsLastSibling();
         }, false},
        {"cover's canvas raised", [this] {
             // Starts on a canvas below the default one, so only the raised sort order can bring
             // the cover over the button.
             auto* top = MakeCanvas("Top", -1);
             Box(top, "Cover", {0, 0}, {300, 300});
             Frame();
             top->GetComponent<Canvas>()->sortOrder = 1;
         }, false},
        {"cover becomes a target", [this] {
             Box(panel, "Cover", {0, 0}, {300, 300})->GetComponent<Image>()->raycastTarget = false;
             Frame();
             panel->Find("Cover")->GetComponent<Image>()->raycastTarget = true;
         }, false},
        {"cover destroyed", [this] {
             Box(panel, "Cover", {0, 0}, {300, 300});
             Frame();
             SceneObject::Destroy(panel->Find("Cover"));
         }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.apply();
        // Unlike the test above, these changes are checked only after a frame.
        Frame();
        EXPECT_EQ(UiSystem::Raycast(center) == buttonObj, c.hitAfter);
        EXPECT_EQ(button->IsHovered(), c.hitAfter);
        TearDown();
    }
}

TEST_F(StaleHitTest, ScrollViewportClipFollowsItsViewport) {
    auto* view = panel->CreateChild("View");
    // The view is centred at x 1210, 250 right of the pointer, and covers 1185..1235. The button
    // becomes its child and is shifted back by 250, so it stays under the pointer but outside its
    // parent's rectangle.
    Rect(view, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {250, 0}, {50, 50});
    buttonObj->SetParent(view);
    ButtonRect()->anchoredPosition = {-250, 0};
    // With no viewport set, the panel's own rectangle clips. It covers x 660..1260, which includes
    // the button.
    auto* scroll = panel->AddComponent<ScrollRect>();
    Frame();
    EXPECT_EQ(UiSystem::Raycast(center), buttonObj) << "the panel clips to itself";
    // Only the clip changes here and no rectangle moves. The hit test has to notice the new
    // viewport reference by itself.
    scroll->viewport.Reset(view->GetComponent<RectTransform>());
    Frame();
    EXPECT_EQ(UiSystem::Raycast(center), nullptr) << "outside the viewport's clip";
}

// A clip moves the button off the resting pointer; the hit test follows it frame by frame.
TEST_F(StaleHitTest, AnimatedAndTweenedElementsAreFollowed) {
    std::vector<std::string> errors;
    auto controller = AnimatorController::FromJson(Json::parse(R"({
      "default": "Away",
      "states": [ { "name": "Away", "clip": { "length": 0.2, "tracks": [
          { "path": "Button", "property": "anchoredPosition",
            "keys": [ { "t": 0, "v": [0, 0] }, { "t": 0.2, "v": [0, 300] } ] } ] } } ] })"),
                                                   errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    panel->AddComponent<Animator>()->SetController(controller);
    // Enough frames to take the clip to its end, where the button rests 300 higher, at y 840.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(ButtonRect()->anchoredPosition.y, 300.0f, 1e-3f);
    EXPECT_EQ(UiSystem::Raycast(center), nullptr);
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(UiSystem::Raycast({960, 840}), buttonObj);

    RectTransform* rt = ButtonRect();
    // The setter writes the field directly, without a call that could announce the change.
    Tween::To<Vec2>(button, [rt] { return rt->anchoredPosition; }, [rt](Vec2 v) { rt->anchoredPosition = v; },
                    Vec2(0.0f), 0.1f);
    // The animator writes the same field as the tween, so it is switched off before the next frame
    // to leave the tween as the only writer.
    panel->GetComponent<Animator>()->SetEnabled(false);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(UiSystem::Raycast(center), buttonObj);
    EXPECT_TRUE(button->IsHovered());
    // The tween's functions hold a raw pointer to the button's rectangle, so none may be left
    // running when the test's objects go away.
    Tween::KillAll();
}

TEST_F(StaleHitTest, RaycastAfterTheTargetIsDestroyed) {
    SceneObject::Destroy(buttonObj);
    // Destroy only marks the object until the frame removes it. The hit test has to pass over it
    // in the time between as well.
    EXPECT_EQ(UiSystem::Raycast(center), nullptr) << "marked";
    Frame();
    EXPECT_EQ(UiSystem::Raycast(center), nullptr) << "gone";
    // A new element on the same spot must be found at once, without a frame to announce it.
    auto* again = Box(panel, "Again", {0, 0}, {10, 10});
    EXPECT_EQ(UiSystem::Raycast(center), again);
}

// ---------------------------------------------------------------- layouts

class KeptLayoutTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvasObj = MakeCanvas();
        list = canvasObj->CreateChild("List");
        Rect(list, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {300, 600});
        column = list->AddComponent<VerticalLayoutGroup>();
        // The group sets the heights from the preferred ones, so the height of 10 given to Box is
        // overwritten with 50.
        column->childControlHeight = true;
        for (int i = 0; i < 2; ++i) Item("Item" + std::to_string(i), 50);
        Settle();
        // Positions are centres measured down from the list's top: 25 for the first item, 50 + 25
        // for the second.
        ASSERT_NEAR(Pos(0), -25.0f, 1e-3f);
        ASSERT_NEAR(Pos(1), -75.0f, 1e-3f);
    }
    SceneObject* Item(const std::string& name, float height) {
        auto* o = Box(list, name, {0, 0}, {100, 10});
        o->AddComponent<LayoutElement>()->preferredHeight = height;
        return o;
    }
    // Laid out, then seen to stay as it is.
    static void Settle() {
        Frame();
        Frame();
    }
    // Counts siblings in their present order, not in the order of creation, and includes inactive
    // ones. The same index can mean another item after a child is added, moved or destroyed.
    RectTransform* Kid(size_t i) const { return list->GetChild(i)->GetComponent<RectTransform>(); }
    float Pos(size_t i) const { return Kid(i)->anchoredPosition.y; }

    SceneObject* canvasObj = nullptr;
    SceneObject* list = nullptr;
    VerticalLayoutGroup* column = nullptr;
};

TEST_F(KeptLayoutTest, ChildAddedRemovedOrShownIsLaidOutTheNextFrame) {
    Item("Late", 100)->SetAsFirstSibling();
    Settle();
    EXPECT_NEAR(Pos(0), -50.0f, 1e-3f);
    // The 100 of the new child and half of 50.
    EXPECT_NEAR(Pos(1), -125.0f, 1e-3f) << "pushed down by the new first child";
    EXPECT_NEAR(Kid(0)->sizeDelta.y, 100.0f, 1e-3f);

    list->GetChild(0)->SetActive(false);
    Settle();
    // The hidden child keeps index 0, so the first item shown is still index 1.
    EXPECT_NEAR(Pos(1), -25.0f, 1e-3f) << "hidden";
    list->GetChild(0)->SetActive(true);
    Settle();
    EXPECT_NEAR(Pos(1), -125.0f, 1e-3f) << "shown";

    SceneObject::Destroy(list->GetChild(0));
    Frame();
    Frame();
    // Destroying does change the indices: the item that was second is now index 0.
    EXPECT_NEAR(Pos(0), -25.0f, 1e-3f) << "destroyed";
}

TEST_F(KeptLayoutTest, DirectWritesAreLaidOutAgain) {
    struct Case {
        const char* what;
        std::function<void()> apply;
        float first, second; // the two children's positions after
        float firstHeight = 50;
    };
    // The list is 600 high and the items take 100. Aligned to the bottom they start 500 down,
    // hence -525 and -575.
    const Case cases[] = {
        {"preferred height", [this] { list->GetChild(0)->GetComponent<LayoutElement>()->preferredHeight = 80; }, -40, -105, 80},
        {"spacing", [this] { column->spacing = 10; }, -25, -85},
        {"padding", [this] { column->padding[2] = 20; }, -45, -95},
        {"alignment", [this] { column->childAlignment = TextAnchor::LowerLeft; }, -525, -575},
        {"child moved by hand", [this] { Kid(1)->anchoredPosition.y = 999; }, -25, -75},
        {"child resized by hand", [this] { Kid(0)->sizeDelta.y = 300; }, -25, -75},
        {"group resized", [this] {
             // Aligned to the top, the items would stand at the same distances for each height of
             // the list. From the bottom, a height of 200 leaves 100 above them, which gives -125
             // and -175.
             column->childAlignment = TextAnchor::LowerLeft;
             Settle();
             list->GetComponent<RectTransform>()->sizeDelta.y = 200;
         }, -125, -175},
        {"layout element ignored", [this] { list->GetChild(0)->GetComponent<LayoutElement>()->ignoreLayout = true; }, -25, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.apply();
        // A single frame has to be enough, and for the two changes made by hand it must also put
        // the child back where the group wants it.
        Frame();
        EXPECT_NEAR(Pos(0), c.first, 1e-3f);
        EXPECT_NEAR(Pos(1), c.second, 1e-3f);
        EXPECT_NEAR(Kid(0)->sizeDelta.y, c.firstHeight, 1e-3f);
        TearDown();
    }
}

TEST_F(KeptLayoutTest, TextAndScreenChangesResizeFittedContent) {
    if (!FontLibrary::Available()) GTEST_SKIP() << "no font";
    auto* label = list->CreateChild("Label");
    Rect(label, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {100, 10});
    auto* text = label->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "One";
    auto* fit = label->AddComponent<ContentSizeFitter>();
    // A constant scale keeps one unit at the same number of pixels when the screen changes, so the
    // difference at the end can be stated directly.
    canvasObj->GetComponent<Canvas>()->constantScale = true;
    fit->horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    // Settled before the width is taken, so the later growth can come only from the text.
    Settle();
    const float one = label->GetComponent<RectTransform>()->sizeDelta.x;
    EXPECT_GT(one, 0.0f);
    text->text = "One, two and three";
    Frame();
    EXPECT_GT(label->GetComponent<RectTransform>()->sizeDelta.x, one * 2) << "text changed";

    // A list stretched over the screen follows the screen's size.
    auto* rt = list->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0}, rt->anchorMax = {1, 1}, rt->sizeDelta = {0, 0};
    // From the bottom edge, the items' distance to the top depends on the list's height. Aligned
    // to the top they would not show the change.
    column->childAlignment = TextAnchor::LowerLeft;
    Settle();
    const float tall = Pos(0);
    UiSystem::SetScreenSize(1920, 540);
    Frame();
    // The list loses 540 units of height, so the first child moves up by 540 as measured from the
    // top.
    EXPECT_NEAR(Pos(0) - tall, 540.0f, 1e-2f);
}

TEST_F(KeptLayoutTest, ForcedRebuildStillLaysOutAtOnce) {
    Item("Late", 100);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list->GetComponent<RectTransform>());
    // No frame has passed since the item was added. Two items of 50 and half of 100 put it at
    // -150.
    EXPECT_NEAR(Pos(2), -150.0f, 1e-3f);
    column->spacing = 10;
    UiSystem::RebuildLayouts();
    // Two gaps of 10 now lie above the third item. This call, too, has to notice the directly
    // written spacing without waiting for a frame.
    EXPECT_NEAR(Pos(2), -170.0f, 1e-3f);
}

} // namespace
