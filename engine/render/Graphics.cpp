/*
 * Owns the SDL window, the OpenGL context and the picture size, and forwards drawing-side requests
 * to the current render device. Open picks one of three modes: Null stops after storing the size,
 * while Window and Offscreen go on to start SDL video, make a window, make a context and install
 * the GL device, in that order. CloseGl undoes those steps in reverse and also cleans up after an
 * Open that failed halfway. The state sits in one static Device that the functions here reach
 * through D(). Screenshot builds on ReadPixels, which needs a device that can read back.
 */
#include "engine/render/Render.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderInternal.h"

#include <SDL2/SDL.h>

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tv {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

// The window and context stay null in Null mode, so code below tests those pointers rather than
// the mode before calling SDL. With a window, width and height are drawable pixels, not window
// units.
struct Device {
    bool open = false;
    GraphicsMode mode = GraphicsMode::Null;
    int width = kDefaultWidth, height = kDefaultHeight;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    std::string deviceName;
};

Device& D() {
    static Device d;
    return d;
}

// On a high-DPI display the drawable is larger than the window: 1280x720 units at scale 2 give
// 2560x1440 pixels. A zero size is ignored and the last good one kept, so later code does not get
// an empty picture.
void QueryDrawable() {
    auto& d = D();
    if (!d.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(d.window, &w, &h);
    if (w > 0 && h > 0) d.width = w, d.height = h;
}

// The device goes first, while its context still exists, then the context before the window it was
// made for, and video last. Each SDL handle is tested and then cleared, so this works after a
// partial Open and when called twice.
void CloseGl() {
    gpu::DriverAllocations driver;
    auto& d = D();
    detail::SetDevice(nullptr);
    if (d.context) SDL_GL_DeleteContext(d.context);
    d.context = nullptr;
    if (d.window) SDL_DestroyWindow(d.window);
    d.window = nullptr;
    if (d.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    d.videoInit = false;
}

// The encoder may hand over its output in several pieces, so this appends to the string instead of
// assigning.
void WritePng(void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

bool Graphics::Open(GraphicsMode mode, int width, int height, const std::string& title) {
    auto& d = D();
    if (d.open) Close();
    // One bad side replaces both: 0x600 opens as 1280x720, not 1280x600.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Graphics: bad size " + std::to_string(width) + "x" + std::to_string(height) + ", using " +
                   std::to_string(kDefaultWidth) + "x" + std::to_string(kDefaultHeight));
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    d.mode = mode;
    d.width = width;
    d.height = height;
    // The size is stored before this return, so Width and Height report the requested size even
    // without a window. SDL is not touched in this mode.
    if (mode == GraphicsMode::Null) {
        d.open = true;
        return true;
    }
    gpu::DriverAllocations driver;
    // Offscreen always means SDL's offscreen driver, whatever the environment says.
    if (mode == GraphicsMode::Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Nothing is held yet at this point, so this failure returns directly; the later ones must go
    // through CloseGl.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Graphics: SDL video does not start: ") + SDL_GetError());
        return false;
    }
    d.videoInit = true;
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both. The reset drops values left from earlier use.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Offscreen needs a window too, since SDL creates a GL context for a window; it is just kept
    // hidden.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == GraphicsMode::Window) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    else flags |= SDL_WINDOW_HIDDEN;
    d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!d.window) {
        Log::Error(std::string("Graphics: no window: ") + SDL_GetError());
        CloseGl();
        return false;
    }
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        Log::Error(std::string("Graphics: no OpenGL 3.3 core context: ") + SDL_GetError());
        CloseGl();
        return false;
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    if (mode == GraphicsMode::Window) {
        // Interval -1 asks for adaptive sync, which late frames may tear through; where the driver
        // refuses it, plain vertical sync is used.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    detail::SetDevice(detail::MakeGlDevice());
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    d.deviceName = std::string(ren ? ren : "?") + " / OpenGL " + (ver ? ver : "?");
    // The size asked for is in window units, so the real pixel size is read back before it is
    // logged and given to glViewport.
    QueryDrawable();
    d.open = true;
    Log::Info("Graphics: " + d.deviceName + ", " + std::to_string(d.width) + "x" + std::to_string(d.height) +
              (mode == GraphicsMode::Offscreen ? " offscreen" : ""));
    glViewport(0, 0, d.width, d.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void Graphics::Close() {
    auto& d = D();
    CloseGl();
    d.open = false;
    d.mode = GraphicsMode::Null;
    d.deviceName.clear();
}

bool Graphics::IsOpen() { return D().open; }
GraphicsMode Graphics::Mode() { return D().mode; }
bool Graphics::HasContext() { return detail::Device().HasContext(); }
int Graphics::Width() { return D().width; }
int Graphics::Height() { return D().height; }
std::string Graphics::DeviceName() { return D().deviceName; }
void* Graphics::NativeWindow() { return D().window; }

void Graphics::Resize(int width, int height) {
    auto& d = D();
    // Same limits as Open, but a bad size is ignored and the current one stays.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
    if (!d.window) {
        d.width = width;
        d.height = height;
        return;
    }
    int cw = 0, ch = 0;
    SDL_GetWindowSize(d.window, &cw, &ch);
    // The comparison is in window units, and an unchanged size causes no window request. The pixel
    // size is refreshed either way, which also picks up a resize made by the user.
    if (cw != width || ch != height) SDL_SetWindowSize(d.window, width, height);
    QueryDrawable();
}

void Graphics::Present() {
    auto& d = D();
    if (d.window && d.context) SDL_GL_SwapWindow(d.window);
    // No display paces an offscreen run: without a wait the software driver queues frame after
    // frame, each holding its binned triangles.
    if (d.mode == GraphicsMode::Offscreen) Finish();
}

void Graphics::Finish() {
    detail::Device().Finish();
}

// Returns top row first, although GL delivers the bottom row first: at height 720, output row 0 is
// copied from raw row 719. On failure the three outputs are left as they were.
bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    auto& d = D();
    std::vector<uint8_t> raw;
    if (!detail::Device().ReadPixels(raw, d.width, d.height)) return false;
    width = d.width;
    height = d.height;
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    // Alpha is the fourth byte of a pixel, so the walk starts at 3. Blending can leave other
    // values there, which would make the saved picture see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Graphics::Screenshot(const std::string& pngPath) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        Log::Error("Screenshot needs a GL context (window or offscreen): " + pngPath);
        return false;
    }
    std::string png;
    // Fast over small: the lowest compression level, no per-row filter search (the files come
    // out about as small, the search was most of the time).
    const int level = stbi_write_png_compression_level, filter = stbi_write_force_png_filter;
    // These are global settings of stb, shared with other users of the encoder. They are put back
    // before the result is tested, so a failed encode restores them too.
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 0;
    const bool encoded = stbi_write_png_to_func(WritePng, &png, w, h, 4, px.data(), w * 4) != 0;
    stbi_write_png_compression_level = level;
    stbi_write_force_png_filter = filter;
    if (!encoded) {
        Log::Error("Screenshot cannot be encoded: " + pngPath);
        return false;
    }
    if (!Files::WriteAtomic(pngPath, png)) {
        Log::Error("Screenshot cannot be written: " + pngPath);
        return false;
    }
    return true;
}

namespace detail {
int FramebufferWidth() { return D().width; }
int FramebufferHeight() { return D().height; }
} // namespace detail

} // namespace tv
