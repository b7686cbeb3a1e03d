/*
 * Keeps the enabled cameras in one shared list and converts points between world, viewport and
 * screen space. Every conversion is built from two matrices, the rigid world-to-camera transform
 * and the projection, plus the viewport in pixels. World-to-screen applies them in turn;
 * screen-to-world inverts the projection through Unproject and then applies the camera's own
 * transform. Nothing derived is cached, so a changed field, transform or window size shows in the
 * next call.
 */
#include "engine/render/Camera.h"

#include "engine/render/Render.h"
#include "engine/render/RenderInternal.h"

namespace tv {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> l;
    return l;
}
} // namespace

// Removes here as well as in OnDisable, since the list holds raw pointers and must not outlive a
// camera that is still in it.
Camera::~Camera() { detail::ListRemove(List(), this); }
void Camera::OnEnable() { detail::ListAdd(List(), this); }
void Camera::OnDisable() { detail::ListRemove(List(), this); }
const std::vector<Camera*>& Camera::allCameras() { return List(); }

Camera* Camera::main() {
    for (Camera* c : List())
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return List().empty() ? nullptr : List().front();
}

bool Camera::ReadClearFlags(const Json& j, LoadContext&) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "skybox" || s == "sky") clearFlags = ClearFlags::Skybox;
    else if (s == "color" || s == "solidColor") clearFlags = ClearFlags::SolidColor;
    else if (s == "depth") clearFlags = ClearFlags::Depth;
    else if (s == "nothing" || s == "none") clearFlags = ClearFlags::Nothing;
    else return false;
    return true;
}

// Parses into a local so that a rejected value leaves rect as it was. The negated test also
// rejects NaN, which fails both comparisons.
bool Camera::ReadRect(const Json& j, LoadContext&) {
    Vec4 r;
    if (!ReadFloats<4>(&r.x, j)) return false;
    for (int i = 0; i < 4; ++i)
        if (!(r[i] >= 0.0f && r[i] <= 1.0f)) return false;
    rect = r;
    return true;
}

// Clamps the edges rather than the size, so a rect reaching past the screen is cut off there: x
// 0.75 with width 0.5 on 800 pixels gives x 600 and width 200. The minimum of one pixel keeps
// aspect() and Unproject from dividing by zero.
Vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Graphics::Width()), h = static_cast<float>(Graphics::Height());
    const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
    const float x1 = math::Clamp01(rect.x + rect.z), y1 = math::Clamp01(rect.y + rect.w);
    return {x0 * w, y0 * h, std::max((x1 - x0) * w, 1.0f), std::max((y1 - y0) * h, 1.0f)};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().z)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().w)); }

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    return r.z / r.w;
}

Mat4 Camera::projectionMatrix() const {
    if (mCustomProjection) return mProjection;
    // Near stays above zero and far beyond near, because equal planes would make the projection
    // divide by zero.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) return math::Ortho(std::max(orthographicSize, 1e-4f), aspect(), n, f);
    return math::Perspective(math::Clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, f);
}

void Camera::SetProjectionMatrix(const Mat4& m) {
    mProjection = m;
    mCustomProjection = true;
}

void Camera::ResetProjectionMatrix() { mCustomProjection = false; }

// Leaves the transform's scale out, so view-space distances stay in world units.
Mat4 Camera::cameraToWorldMatrix() const {
    if (!gameObject()) return Mat4(1.0f);
    const Transform& t = transform();
    return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // The z is the view-space depth, not the clip-space one, and is the same z that
    // ScreenToWorldPoint takes back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

namespace {
// View-space points of a screen position on the near and far planes.
void Unproject(const Camera& cam, const Vec3& screen, Vec3& nearP, Vec3& farP) {
    const Vec4 r = cam.pixelRect();
    // Pixels to the -1..1 clip range: in a viewport from 0 to 800, x 600 gives 600 / 800 * 2 - 1 =
    // 0.5.
    const float nx = (screen.x - r.x) / r.z * 2.0f - 1.0f;
    const float ny = (screen.y - r.y) / r.w * 2.0f - 1.0f;
    const Mat4 inv = glm::inverse(cam.projectionMatrix());
    const Vec4 a = inv * Vec4(nx, ny, -1.0f, 1.0f);
    const Vec4 b = inv * Vec4(nx, ny, 1.0f, 1.0f);
    // The inverse projection yields homogeneous points, which become positions only after dividing
    // by w.
    nearP = Vec3(a) / a.w;
    farP = Vec3(b) / b.w;
}
} // namespace

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec3 n, f;
    Unproject(*this, screen, n, f);
    const float dz = f.z - n.z;
    // Walks the line between the two plane points until its view z equals screen.z. With near at
    // 0.3, far at 1000 and screen.z 10, t is about 0.0097. A z outside the planes extrapolates.
    const float t = std::abs(dz) > 1e-12f ? (screen.z - n.z) / dz : 0.0f;
    const Vec3 view = n + (f - n) * t;
    return Vec3(cameraToWorldMatrix() * Vec4(view, 1.0f));
}

// Ignores screen.z; only the pixel position selects the ray.
Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    Vec3 n, f;
    Unproject(*this, screen, n, f);
    const Mat4 m = cameraToWorldMatrix();
    const Vec3 wn = Vec3(m * Vec4(n, 1.0f)), wf = Vec3(m * Vec4(f, 1.0f));
    return Ray(wn, wf - wn);
}

} // namespace tv
