/*
 * Checks how a camera turns world points into screen points and back, which camera counts as the
 * main one, and how its JSON fields are read. The fixture builds one tilted camera before each
 * test, and the expected numbers rest on an 800 by 600 screen whose centre is (400, 300). The z of
 * a screen point is the distance along the view axis, so a test can place a point at a known depth
 * and read that depth back.
 */
#include "RenderFixture.h"

using namespace tv;

namespace {

void ExpectMatNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
}

class CameraTest : public RenderTest {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        RenderTest::SetUp();
        SceneObject* o = Make(R"({"name": "Cam", "tag": "MainCamera", "pos": [1, 2, -10], "rot": [10, 20, 0],
            "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 200}]})");
        // A fatal failure in SetUp keeps the test body from running, so the tests use cam without
        // a null check.
        ASSERT_NE(o, nullptr);
        cam = o->GetComponent<Camera>();
        ASSERT_NE(cam, nullptr);
    }
};

TEST_F(CameraTest, PointAheadLandsInTheCentreWithItsDistanceAsDepth) {
    const Vec3 p = cam->transform().position() + cam->transform().forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(p), Vec3(400, 300, 7));
}

TEST_F(CameraTest, ScreenOriginIsBottomLeft) {
    const Transform& t = cam->transform();
    const Vec3 ahead = t.position() + t.forward() * 5.0f;
    // At depth 5 with a 60 degree vertical view, half the height is 5 * tan(30) = 2.89 units. One
    // unit up is therefore about 104 pixels, which puts y near 404.
    const Vec3 up = cam->WorldToScreenPoint(ahead + t.up());
    const Vec3 right = cam->WorldToScreenPoint(ahead + t.right());
    EXPECT_GT(up.y, 300.0f);
    EXPECT_NEAR(up.x, 400.0f, 1e-2f);
    EXPECT_GT(right.x, 400.0f);
    EXPECT_NEAR(right.y, 300.0f, 1e-2f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(t.position() - t.forward()).z, 0.0f);
}

TEST_F(CameraTest, WorldScreenRoundTripsInBothProjections) {
    // The depths stay within the clip planes at 0.5 and 200, with one on the near plane itself,
    // and two of the points are opposite corners of the screen.
    const Vec3 screens[] = {{0, 0, 1}, {800, 600, 50}, {123.5f, 456.25f, 3}, {400, 300, 0.5f}, {799, 1, 199}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 4;
        for (const Vec3& s : screens) {
            const Vec3 w = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(w), s, 2e-2f);
        }
    }
}

TEST_F(CameraTest, RayThroughTheCentreIsTheViewAxisFromTheNearPlane) {
    const Ray r = cam->ScreenPointToRay(Vec2(400, 300));
    ExpectNear(r.direction, cam->transform().forward());
    ExpectNear(r.origin, cam->transform().position() + cam->transform().forward() * 0.5f);
    // Any ray goes through the world point of its screen position.
    const Ray r2 = cam->ScreenPointToRay(Vec2(100, 500));
    const Vec3 w = cam->ScreenToWorldPoint(Vec3(100, 500, 20));
    // In perspective an off-centre ray leaves the view axis, so its direction is compared with the
    // line from its own origin to a point at depth 20, not with forward.
    const Vec3 toW = glm::normalize(w - r2.origin);
    ExpectNear(toW, r2.direction);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    cam->transform().SetPosition({0, 0, -10});
    cam->transform().SetRotation(Quat(1, 0, 0, 0));
    cam->orthographic = true;
    cam->orthographicSize = 5;
    ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), Vec3(400, 600, 10));
    // Half the width follows from the aspect: 5 * 800 / 600 = 6.67 units, so this point is the
    // bottom left corner of the view.
    ExpectNear(cam->WorldToScreenPoint({-5.0f * 800 / 600, -5, 0}), Vec3(0, 0, 10));
    const Ray r = cam->ScreenPointToRay(Vec2(0, 0));
    // Even from a corner the ray runs parallel to the view axis, unlike in perspective.
    ExpectNear(r.direction, Vec3(0, 0, 1));
}

TEST_F(CameraTest, ProjectionMatrixSetAndReset) {
    const Mat4 base = cam->projectionMatrix();
    ExpectMatNear(base, math::Perspective(60, 800.0f / 600.0f, 0.5f, 200));
    Mat4 shifted = base;
    shifted[2][1] += 0.05f; // row 1, column 2: the vertical off-centre term
    cam->SetProjectionMatrix(shifted);
    EXPECT_EQ(cam->projectionMatrix(), shifted);
    cam->fieldOfView = 30; // ignored while a matrix is set
    EXPECT_EQ(cam->projectionMatrix(), shifted);
    const Vec3 p = cam->transform().position() + cam->transform().forward() * 10.0f;
    // The added term grows with depth, and so does the perspective divisor, so the shift is the
    // same at any depth: 0.05 of half the height, or 15 pixels, giving y = 315.
    EXPECT_NEAR(cam->WorldToScreenPoint(p).y, 300.0f + 0.05f * 300.0f, 0.05f);
    cam->ResetProjectionMatrix();
    // The field of view written while the matrix was set was kept, and takes effect now.
    ExpectMatNear(cam->projectionMatrix(), math::Perspective(30, 800.0f / 600.0f, 0.5f, 200));
}

TEST_F(CameraTest, ViewportRectMapsIntoItsPartOfTheScreen) {
    cam->rect = Vec4(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
    const Vec3 p = cam->transform().position() + cam->transform().forward() * 3.0f;
    // The right half spans x from 400 to 800, so its centre is at 600. Results are in pixels of
    // the whole screen, not of the viewport.
    ExpectNear(cam->WorldToScreenPoint(p), Vec3(600, 300, 3));
    ExpectNear(cam->ScreenToWorldPoint(Vec3(600, 300, 3)), p);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    SceneObject* other = Make(R"({"name": "Other", "components": [{"type": "Camera"}]})");
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
    // An inactive object rules its camera out just as a disabled component does.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    // Do not use cam after this. The other object is still inactive, so no camera is left to be
    // found.
    SceneObject::DestroyImmediate(cam->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, JsonFieldsAndBadValues) {
    SceneObject* o = Make(R"({"name": "C2", "components": [{"type": "Camera", "orthographic": true,
        "orthographicSize": 3, "clearFlags": "color", "backgroundColor": [0.1, 0.2, 0.3, 1], "depth": 2,
        "rect": [0, 0, 0.5, 0.5], "cullingMask": 5}]})");
    auto* c = o->GetComponent<Camera>();
    EXPECT_TRUE(c->orthographic);
    EXPECT_FLOAT_EQ(c->orthographicSize, 3);
    EXPECT_EQ(c->clearFlags, Camera::ClearFlags::SolidColor);
    EXPECT_EQ(c->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(c->depth, 2);
    EXPECT_EQ(c->rect, Vec4(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(c->cullingMask, 5);

    Log::BeginCapture();
    // Three separate mistakes: an unknown flag name, a rect wider than the screen, and a key that
    // is not a field. Each is logged once, so one bad value does not hide the next.
    Make(R"({"name": "C3", "components": [{"type": "Camera", "clearFlags": "purple", "rect": [0, 0, 2, 1], "fov": 3}]})");
    EXPECT_EQ(Log::CountCaptured("Camera.clearFlags"), 1);
    EXPECT_EQ(Log::CountCaptured("Camera.rect"), 1);
    EXPECT_EQ(Log::CountCaptured("unknown field Camera.fov"), 1);
    Log::EndCapture();
}

} // namespace
