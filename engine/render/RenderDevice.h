#pragma once
// The device under the render module: OpenGL while a context is current, otherwise the null
// device, which draws nothing and reads nothing back. Chosen when the graphics open or close; the
// renderer and Draw2D talk to whichever is current and never ask which it is.
#include <cstdint>
#include <memory>
#include <vector>

namespace tv::detail {

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Whether a picture exists to draw into and read back.
    virtual bool HasContext() const = 0;
    // The 3-D picture of every enabled camera into the back buffer (fills the frame's stats).
    virtual void DrawScene() = 0;
    // After the overlays: leaves the device in its resting state.
    virtual void EndFrame() = 0;
    // Whether Draw2D's quads are worth collecting: a device without a picture shows none.
    virtual bool Draws2D() const = 0;
    // Draws the quads Draw2D collected since Begin.
    virtual void Flush2D() = 0;
    // Waits until every command sent has finished.
    virtual void Finish() = 0;
    // The back buffer as RGBA8, bottom row first.
    virtual bool ReadPixels(std::vector<uint8_t>& raw, int width, int height) = 0;
    // Frees every object it made; the device is unusable afterwards.
    virtual void Release() = 0;
};

RenderDevice& Device();
// Makes `device` current (nullptr: the null device), releasing the one before.
void SetDevice(std::unique_ptr<RenderDevice> device);
// The OpenGL device of the context current now.
std::unique_ptr<RenderDevice> MakeGlDevice();

// The OpenGL halves of the renderer and of Draw2D.
void GlDrawScene();
void GlEndFrame();
void GlFlush2D();

} // namespace tv::detail
