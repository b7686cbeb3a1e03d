/*
 * Holds the one current device and the two kinds it can be. The null device answers without
 * touching GL, so callers need no check for a context; the GL device forwards drawing to the free
 * Gl functions and does readback itself. Current() owns the device, and SetDevice swaps it.
 */
#include "engine/render/RenderDevice.h"

#include "engine/render/Gpu.h"
#include "engine/render/RenderInternal.h"


namespace tv::detail {
namespace {

class NullDevice final : public RenderDevice {
public:
    bool HasContext() const override { return false; }
    void DrawScene() override {}
    void EndFrame() override {}
    bool Draws2D() const override { return false; }
    void Flush2D() override {}
    void Finish() override {}
    bool ReadPixels(std::vector<uint8_t>&, int, int) override { return false; }
    void Release() override {}
};

class GlDevice final : public RenderDevice {
public:
    GlDevice() { gpu::SetActive(true); }
    bool HasContext() const override { return true; }
    void DrawScene() override { GlDrawScene(); }
    void EndFrame() override { GlEndFrame(); }
    bool Draws2D() const override { return true; }
    void Flush2D() override { GlFlush2D(); }
    void Finish() override { glFinish(); }
    bool ReadPixels(std::vector<uint8_t>& raw, int width, int height) override {
        raw.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Alignment 1 leaves no padding between rows, so the size computed above is exact: 3 x 2
        // pixels take 24 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        return glGetError() == GL_NO_ERROR;
    }
    void Release() override {
        // Needs the GL context still current, because GL objects are deleted here.
        RendererShutdown();
        Draw2DShutdown();
        gpu::DropAll();
        gpu::SetActive(false);
    }
};

std::unique_ptr<RenderDevice>& Current() {
    // Starts as the null device, so Device() has something to return before any SetDevice.
    static std::unique_ptr<RenderDevice> d = std::make_unique<NullDevice>();
    return d;
}

} // namespace

RenderDevice& Device() { return *Current(); }

void SetDevice(std::unique_ptr<RenderDevice> device) {
    // Released explicitly, since destroying a GlDevice does not free its GL objects.
    Current()->Release();
    Current() = device ? std::move(device) : std::make_unique<NullDevice>();
}

std::unique_ptr<RenderDevice> MakeGlDevice() { return std::make_unique<GlDevice>(); }

} // namespace tv::detail
