#pragma once
// The render module: the graphics device, the forward renderer and the scene components.
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

enum class GraphicsMode { Window, Offscreen, Null };

// The graphics device: an SDL2 window with an OpenGL 3.3 core context, an offscreen context
// (SDL_VIDEODRIVER=offscreen) or nothing (Null: every call below is a no-op that succeeds,
// and the screen size is still known for camera maths).
class Graphics {
public:
    static bool Open(GraphicsMode mode, int width, int height, const std::string& title);
    static void Close();
    static bool IsOpen();
    static GraphicsMode Mode();
    static bool HasContext(); // a GL context is current
    // Back-buffer size in pixels (1280 x 720 before Open).
    static int Width();
    static int Height();
    // The window changed size (window events); in Null mode sets the size.
    static void Resize(int width, int height);
    static void Present();
    // Waits until the GPU has finished every command sent (timing).
    static void Finish();
    // Reads the back buffer (call after RenderFrame, before Present) into RGBA8, top row first.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    static bool Screenshot(const std::string& pngPath);
    static void* NativeWindow(); // SDL_Window*, nullptr in Null mode
    static std::string DeviceName(); // GL renderer and version, empty in Null mode
};

class Renderer {
public:
    // Every enabled camera of the loaded scenes in depth order, then the overlays.
    static void RenderFrame();
    // Overlay passes draw after the 3-D picture, in the order added (the user interface).
    static int AddOverlay(std::function<void(int width, int height)> fn);
    static void RemoveOverlay(int id);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;   // the 3-D picture's, shadow pass included
        int shadowDraws = 0; // of those, the shadow pass's
        int uiDrawCalls = 0; // the 2-D overlays' (interface, lens flares)
        int triangles = 0;
        int shadowCasters = 0;
        int particles = 0;
        int batches = 0;   // merged meshes of still objects drawn (runs of them count as draws)
        int instanced = 0; // draws of several copies of one mesh
    };
    static const Stats& LastFrameStats();
    // Lit meshes in their plain colour: the floor the lit shader's cost is measured against.
    static void SetFlatShading(bool on);
    // Still geometry merged into few draws (on by default); off, every renderer draws by itself
    // and the merged meshes wait unchanged. The picture is the same either way.
    static void SetBatching(bool on);
};

// Registers the render components (Camera, Light, MeshRenderer, ParticleSystem, LensFlare,
// PostProcessing), the Texture, Sprite and Material loaders and the scene key "render".
void RegisterRenderTypes();

} // namespace tv
