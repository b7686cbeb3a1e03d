/*
 * Checks where rectangles end up on the screen and how layout groups place their children, against
 * numbers worked out by hand. A canvas derives a scale from the screen size, and each rectangle is
 * resolved from its parent's through anchors, pivot, position and size, then turned into pixels.
 * Layout groups write those same fields on their children, and the tests ask for that pass
 * explicitly before reading the result. The screen size has to be set before anything is measured,
 * because the expected pixels depend on it.
 */
#include "UiTestUtil.h"

using namespace tv;
using namespace uitest;

namespace {

class RectTest : public UiFixture {};

struct RectCase {
    const char* what;
    // Position and size are in canvas units, while the corners below are in pixels. At half a
    // pixel per unit they differ by a factor of two.
    Vec2 amin, amax, pivot, pos, size;
    Vec2 bl, tr; // expected screen corners
};

TEST_F(RectTest, ScreenRectsUnderAScaledCanvas) {
    // 960x540 with a 1920x1080 reference: half a pixel per unit.
    UiSystem::SetScreenSize(960, 540);
    auto* canvas = MakeCanvas();
    // Top-left pivot, traced: the anchor is at pixel (0, 540), the offset (10, -10) halves to (5,
    // -5), so the top-left corner is (5, 535). The size halves to 100x50, which gives (5, 485) to
    // (105, 535). For stretched anchors the size is added to the parent's: -20 takes 10 pixels off
    // each axis, 5 on either side.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {455, 245}, {505, 295}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {5, 485}, {105, 535}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {5, 5}, {955, 535}},
        {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}, {900, 10}, {950, 35}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 480}, {960, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* o = canvas->CreateChild(c.what);
        auto* r = Rect(o, c.amin, c.amax, c.pivot, c.pos, c.size);
        Vec2 k[4];
        r->GetWorldCorners(k);
        // Corner 0 is the bottom left and corner 2 the top right.
        ExpectNear(k[0], c.bl);
        ExpectNear(k[2], c.tr);
        ExpectNear(*UiSystem::ScreenCenterOf(o), (c.bl + c.tr) * 0.5f);
    }
}

TEST_F(RectTest, ScaleModesAndMatch) {
    UiSystem::SetScreenSize(1280, 1024);
    auto* c = MakeCanvas()->GetComponent<Canvas>();
    c->match = 0.0f;
    EXPECT_NEAR(c->ScaleFactor(), 1280.0f / 1920.0f, 1e-4f);
    c->match = 1.0f;
    EXPECT_NEAR(c->ScaleFactor(), 1024.0f / 1080.0f, 1e-4f);
    c->match = 0.5f;
    // Halfway is the geometric mean of the two ratios: the root of 0.6667 * 0.9481 is about
    // 0.7951. The plain average, about 0.8074, would fail at this tolerance.
    EXPECT_NEAR(c->ScaleFactor(), std::sqrt(1280.0f / 1920.0f * 1024.0f / 1080.0f), 1e-4f);
    c->constantScale = true;
    c->scaleFactor = 2.0f;
    // A constant scale leaves the screen size and match out of account.
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 2.0f);
}

// Expand keeps the whole reference rectangle on every shape: a left and a right group that fit
// side by side in the reference never meet, and the canvas grows along the longer axis.
TEST_F(RectTest, ExpandFitsTheReferenceOnEveryAspect) {
    struct Shape {
        int w, h;
    };
    // The shapes lie on both sides of the reference's 16:9, so each axis gets its turn at being
    // the tight one. 1024x768 gives a scale of 0.5333 and a root of 1920x1440; 2400x1080 gives 1
    // and 2400x1080.
    for (const Shape s : {Shape{1024, 768}, Shape{1280, 800}, Shape{1280, 720}, Shape{2400, 1080}, Shape{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        UiSystem::SetScreenSize(s.w, s.h);
        auto* canvas = MakeCanvas();
        auto* c = canvas->GetComponent<Canvas>();
        c->expand = true;
        const UiRect root = c->RootNode().rect;
        EXPECT_GE(root.width(), 1920.0f - 0.01f);
        EXPECT_GE(root.height(), 1080.0f - 0.01f);
        // At least one axis matches the reference exactly, otherwise the canvas would be scaled
        // down more than it needs. On 1280x720 both do.
        EXPECT_TRUE(std::abs(root.width() - 1920.0f) < 0.01f || std::abs(root.height() - 1080.0f) < 0.01f);
        auto* left = canvas->CreateChild("Left");
        // The two groups take 950 + 950 = 1900 units, which leaves a gap of 20 when the root is at
        // its narrowest, 1920.
        Rect(left, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {950, 100});
        auto* right = canvas->CreateChild("Right");
        Rect(right, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {950, 100});
        UiSystem::RebuildLayouts();
        const auto l = UiSystem::ScreenRectOf(left), r = UiSystem::ScreenRectOf(right);
        ASSERT_TRUE(l && r);
        EXPECT_LE(l->max.x, r->min.x);
        ExpectNear(l->min, {0.0f, s.h - 100.0f * c->ScaleFactor()});
        ExpectNear(r->max, {static_cast<float>(s.w), static_cast<float>(s.h)});
        // Takes this canvas out of play before the next shape changes the screen size.
        canvas->SetActive(false);
    }
    EXPECT_FALSE(UiSystem::ScreenRectOf(nullptr));
}

TEST_F(RectTest, ParentScaleRotationAndScreenPosition) {
    UiSystem::SetScreenSize(960, 540);
    auto* canvas = MakeCanvas();
    auto* parent = canvas->CreateChild("P");
    auto* pr = Rect(parent, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, {400, 400});
    parent->transform().localScale = Vec3(2.0f);
    auto* child = parent->CreateChild("C");
    auto* cr = Rect(child, {1, 1}, {1, 1}, Vec2(0.5f), {0, 0}, {10, 10});
    // (200, 200) units from the centre, doubled, at half a pixel per unit.
    ExpectNear(cr->ScreenCenter(), {680, 470});
    // The size stays in the rectangle's own units. On the screen it is 10 * 2 * 0.5 = 10 pixels
    // wide, so the equal numbers are a coincidence of the scales.
    EXPECT_NEAR(cr->GetComponent<RectTransform>()->size().x, 10.0f, 1e-4f);
    Vec2 k[4];
    cr->GetWorldCorners(k);
    EXPECT_NEAR(k[2].x - k[0].x, 10.0f, 1e-3f);
    pr->SetRotation(90.0f); // counter-clockwise
    // The turn takes the offset (200, 200) to (-200, 200), which is 200 pixels left of and above
    // the screen's centre at (480, 270).
    ExpectNear(cr->ScreenCenter(), {280, 470});
    EXPECT_TRUE(cr->ContainsScreenPoint({280, 470}));
    EXPECT_FALSE(cr->ContainsScreenPoint({680, 470}));
    pr->SetRotation(0.0f);
    // A round trip under a doubled parent and a halved canvas, so both scales have to be undone
    // when the position is set.
    cr->SetScreenPosition({500, 300});
    ExpectNear(cr->ScreenPosition(), {500, 300});
    // Outside a canvas there is no screen point.
    auto* loose = SceneManager::ActiveScene()->CreateRoot("Loose");
    EXPECT_FALSE(UiSystem::ScreenCenterOf(loose).has_value());
}

TEST_F(RectTest, RectKeyMergesOverATemplateAndRejectsUnknownKeys) {
    auto tmpl = std::make_shared<Template>();
    tmpl->json = Json::parse(R"({ "name": "Btn", "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "size": [300, 80],
                                  "pivot": [0, 1], "rot": 30, "scale": [2, 3] },
                                  "components": [ { "type": "Image" } ] })");
    // The template has to be in Resources under this path before the instance that names it is
    // built.
    Resources::Put<Template>("Prefabs/Btn", tmpl);
    auto* canvas = MakeCanvas();
    Log::BeginCapture();
    auto* o = SceneLoader::InstantiateJson(
        Json::parse(R"({ "template": "Prefabs/Btn", "name": "Ok", "rect": { "pos": [5, -6], "bogus": 1 } })"), canvas);
    auto lines = Log::EndCapture();
    ASSERT_NE(o, nullptr);
    auto* r = o->GetComponent<RectTransform>();
    ASSERT_NE(r, nullptr);
    ExpectNear(r->sizeDelta, {300, 80});
    ExpectNear(r->anchoredPosition, {5, -6});
    ExpectNear(r->anchorMin, {0, 1});
    EXPECT_NEAR(r->rotation(), 30.0f, 1e-3f);
    ExpectNear(r->scale(), {2, 3});
    bool reported = false;
    for (auto& l : lines) reported = reported || l.text.find("unknown rect key bogus") != std::string::npos;
    EXPECT_TRUE(reported);
}

// ---------------------------------------------------------------- layouts

class LayoutTest : public UiFixture {
protected:
    SceneObject* Group(SceneObject* canvas, Vec2 size) {
        auto* g = canvas->CreateChild("Group");
        // Centred on the screen, so a group's edges are half its size away from (960, 540).
        Rect(g, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 0}, size);
        return g;
    }
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenAndRebuildsOnDemand) {
    auto* g = Group(MakeCanvas(), {300, 400});
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    // The first two entries are the horizontal padding, the last two the vertical.
    v->padding[0] = v->padding[1] = 10;
    v->padding[2] = v->padding[3] = 20;
    v->spacing = 5;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Box(g, "Item" + std::to_string(i), {0, 0}, {100, 50})->GetComponent<RectTransform>());
    auto* late = Box(g, "Late", {0, 0}, {100, 50});
    // An inactive child takes no slot, so the three items stand as if it were not there although
    // it is second among the siblings.
    late->SetActive(false);
    late->SetSiblingIndex(1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetComponent<RectTransform>());
    // The group re-anchors its children to its top left corner. The first centre is at x 10 + 50 =
    // 60 and y -(20 + 25) = -45, and each next one is 50 + 5 = 55 lower.
    for (int i = 0; i < 3; ++i) ExpectNear(kids[i]->anchoredPosition, {60, -45.0f - 55.0f * i});
    // Group top-left on screen is (810, 740); the first child's centre 50 right, 45 down... plus 10 padding.
    ExpectNear(kids[0]->ScreenCenter(), {870, 695});

    late->SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetComponent<RectTransform>());
    // The shown child takes the second slot at -45 - 55 = -100 and pushes the following item one
    // slot down to -155.
    ExpectNear(late->GetComponent<RectTransform>()->anchoredPosition, {60, -100});
    ExpectNear(kids[1]->anchoredPosition, {60, -155});

    v->childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetComponent<RectTransform>());
    // With equal padding on both sides the centre is half of the group's width of 300.
    EXPECT_NEAR(kids[0]->anchoredPosition.x, 150.0f, 1e-3f);

    auto* fit = g->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::Fit::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetComponent<RectTransform>());
    // Padding, four children and three gaps add up to 255, so the group shrinks from its height of
    // 400.
    EXPECT_NEAR(g->GetComponent<RectTransform>()->rect().height(), 20 + 20 + 4 * 50 + 3 * 5, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsWidths) {
    auto* g = Group(MakeCanvas(), {300, 100});
    auto* h = g->AddComponent<HorizontalLayoutGroup>();
    // The children's own width of 10 is overwritten. The preferred widths need 150 of 300, and the
    // remaining 150 are shared out equally, making each child 100 wide.
    h->childControlWidth = true;
    h->childForceExpandWidth = true;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        auto* k = Box(g, "K" + std::to_string(i), {0, 0}, {10, 40});
        k->AddComponent<LayoutElement>()->preferredWidth = 50;
        kids.push_back(k->GetComponent<RectTransform>());
    }
    UiSystem::RebuildLayouts();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(kids[i]->sizeDelta.x, 100.0f, 1e-3f);
        EXPECT_NEAR(kids[i]->anchoredPosition.x, 50.0f + 100.0f * i, 1e-3f);
    }
    // Index 0 is the horizontal axis. The total stays at three times 50, unaffected by the widths
    // handed out when expanding.
    EXPECT_NEAR(h->totalPreferred[0], 150.0f, 1e-3f);
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    auto* g = Group(MakeCanvas(), {400, 400});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns make the third child start a new row, although a third cell would fit in the
    // group's width of 400.
    grid->constraintCount = 2;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Box(g, "C" + std::to_string(i), {0, 0}, {1, 1})->GetComponent<RectTransform>());
    UiSystem::RebuildLayouts();
    ExpectNear(kids[0]->anchoredPosition, {50, -50});
    ExpectNear(kids[1]->anchoredPosition, {160, -50});
    ExpectNear(kids[2]->anchoredPosition, {50, -160});
    // The cell size replaces the child's own size of 1x1.
    ExpectNear(kids[2]->sizeDelta, {100, 100});
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    UiSystem::RebuildLayouts();
    // The corner changes the filling order, not the place of the block. The first child takes the
    // right column of the two at x 160, and does not move to the group's right edge.
    ExpectNear(kids[0]->anchoredPosition, {160, -50});
}

} // namespace
