#pragma once
#include "engine/core/Types.h"
#include "engine/math/Bounds.h"

#include <vector>

namespace tv {

// A view into the scene. Screen points are in pixels of the back buffer with (0,0) at the
// BOTTOM-LEFT corner; their z is the distance in world units in front of the camera.
class Camera : public Component {
    TV_COMPONENT(Camera)
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    template <class B>
    static void Reflect(B& b) {
        b.Field("orthographic", &Camera::orthographic);
        b.Field("orthographicSize", &Camera::orthographicSize);
        b.Field("fieldOfView", &Camera::fieldOfView);
        b.Field("nearClipPlane", &Camera::nearClipPlane);
        b.Field("farClipPlane", &Camera::farClipPlane);
        b.Field("depth", &Camera::depth);
        b.Field("backgroundColor", &Camera::backgroundColor);
        b.Field("cullingMask", &Camera::cullingMask);
        b.Custom("clearFlags", &Camera::ReadClearFlags);
        b.Custom("rect", &Camera::ReadRect);
    }

    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f; // cameras draw in increasing depth
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1; // bit per layer
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport x, y, width, height in 0..1 of the screen (y from the bottom)

    // The projection: computed from the fields above, unless one was set.
    Mat4 projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& m);
    void ResetProjectionMatrix();
    bool hasCustomProjection() const { return mCustomProjection; }
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;

    // Viewport in pixels (x, y from the bottom-left, width, height).
    Vec4 pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const; // x, y in 0..1 of the viewport
    Ray ScreenPointToRay(const Vec3& screen) const;     // from the near plane through the point
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr without one.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ReadClearFlags(const Json& j, LoadContext&);
    bool ReadRect(const Json& j, LoadContext&);
    Mat4 mProjection{1.0f};
    bool mCustomProjection = false;
};

} // namespace tv
