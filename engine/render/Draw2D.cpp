/*
 * Records user interface quads on the CPU between Begin and End, then draws them in as few GL
 * calls as their order allows. AddQuad drops invisible quads and appends the others to the last
 * batch, or to a new one when clip, blending or texture slots don't fit. End has the device flush
 * while the textures are still held, and GlFlush2D uploads all vertices at once and replays the
 * batches in order. One static state carries both the recording and the GL objects, which are made
 * on the first flush.
 */
#include "engine/render/Draw2D.h"

#include "engine/render/Gpu.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderInternal.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Uploaded as raw bytes: the nine floats must keep the order and offsets that EnsureGl gives to
// the vertex attributes.
struct Vertex2D {
    float x, y, u, v, r, g, b, a, slot;
};

// Textures one draw samples: consecutive quads of up to this many textures share a draw.
constexpr int kSlots = 8;

struct ClipRect {
    float x0, y0, x1, y1; // screen pixels, top-left origin
};

// A run of consecutive quads sharing clip and blending. Each vertex names its texture by its index
// in tex, so quads with different textures can share the draw.
struct Batch {
    Texture* tex[kSlots];
    int texCount;
    int clip; // index into clips, -1: none
    bool additive;
    uint32_t firstQuad, quadCount;
};

struct State2D {
    bool begun = false;
    bool records = false; // the device shows what is drawn
    int screenW = 1, screenH = 1;
    bool additive = false;
    std::vector<Vertex2D> verts;
    std::vector<Batch> batches;
    // Only grows during a frame, because batches refer to entries by index even after their clip
    // is popped.
    std::vector<ClipRect> clips;   // every clip rect used this frame
    std::vector<int> clipStack;    // indices into clips
    std::vector<std::shared_ptr<Texture>> keep; // textures stay alive until End
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
    GLint uScreen = -1;
    uint32_t indexQuads = 0;
};

State2D& S() {
    static State2D s;
    return s;
}

// Maps top-left pixel coordinates to clip space and flips y: y 0 becomes 1, the top, and y equal
// to the screen height becomes -1. The slot arrives as a float, so adding 0.5 before truncating
// rounds it to the intended integer.
const char* kVs = R"(
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
layout(location=3) in float aSlot;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
flat out int vSlot;
void main() {
    vUV = aUV;
    vColor = aColor;
    vSlot = int(aSlot + 0.5);
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Without mipmaps, and with one filter for both ways, the level read is always 0.
const char* kFs = R"(
uniform sampler2D uTex0, uTex1, uTex2, uTex3, uTex4, uTex5, uTex6, uTex7;
in vec2 vUV;
in vec4 vColor;
flat in int vSlot;
out vec4 oColor;
vec4 Sample() {
    if (vSlot < 4) {
        if (vSlot < 2) return vSlot == 0 ? textureLod(uTex0, vUV, 0.0) : textureLod(uTex1, vUV, 0.0);
        return vSlot == 2 ? textureLod(uTex2, vUV, 0.0) : textureLod(uTex3, vUV, 0.0);
    }
    if (vSlot < 6) return vSlot == 4 ? textureLod(uTex4, vUV, 0.0) : textureLod(uTex5, vUV, 0.0);
    return vSlot == 6 ? textureLod(uTex6, vUV, 0.0) : textureLod(uTex7, vUV, 0.0);
}
void main() { oColor = Sample() * vColor; }
)";

bool EnsureGl(State2D& s) {
    if (s.program) return true;
    s.program = gpu::BuildProgram("Draw2D", kVs, kFs);
    if (!s.program) return false;
    s.uScreen = gpu::Uniform(s.program, "uScreen");
    glUseProgram(s.program);
    // Sampler uniforms are kept by the program, so setting uTex0 to unit 0 and so on once is
    // enough for all later flushes.
    for (int i = 0; i < kSlots; ++i) glUniform1i(gpu::Uniform(s.program, ("uTex" + std::to_string(i)).c_str()), i);
    glUseProgram(0);
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ebo);
    // The vertex array records the attribute layout and the element buffer binding, so a flush has
    // to bind only the vertex array to draw.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// The index pattern is the same for every quad, so the buffer is rebuilt only to grow. Quad 1 owns
// vertices 4 to 7 and gets indices 4, 5, 6, 6, 7, 4.
void EnsureIndices(State2D& s, uint32_t quads) {
    if (quads <= s.indexQuads) return;
    // At least doubles, to make rebuilding rare: with room for 1024 quads, a need of 1500
    // allocates 2048.
    uint32_t n = std::max<uint32_t>(quads, std::max<uint32_t>(1024, s.indexQuads * 2));
    std::vector<uint32_t> idx(static_cast<size_t>(n) * 6);
    for (uint32_t q = 0; q < n; ++q) {
        const uint32_t v = q * 4;
        uint32_t* d = &idx[static_cast<size_t>(q) * 6];
        d[0] = v, d[1] = v + 1, d[2] = v + 2, d[3] = v + 2, d[4] = v + 3, d[5] = v;
    }
    // The vertex array comes first because an element buffer binding is stored in whichever one is
    // bound.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    s.indexQuads = n;
}

// The common path of Quad and QuadCorners. Corners must come as top-left, top-right, bottom-right,
// bottom-left to match the uv order below.
void AddQuad(const Vec2 p[4], const Vec4& uv, const std::shared_ptr<Texture>& texIn, const Color& c) {
    auto& s = S();
    if (!s.begun || !s.records) return;
    if (c.a <= 0.0f) return;
    int clip = s.clipStack.empty() ? -1 : s.clipStack.back();
    if (clip >= 0) {
        const ClipRect& r = s.clips[static_cast<size_t>(clip)];
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
            y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
        }
        // Tests the quad's bounding box, so a rotated quad that misses the clip only by its
        // corners is still recorded and left to the scissor. A quad merely touching the edge is
        // dropped, as is everything under an empty clip.
        if (x1 <= r.x0 || x0 >= r.x1 || y1 <= r.y0 || y0 >= r.y1 || r.x1 <= r.x0 || r.y1 <= r.y0) return;
    }
    const std::shared_ptr<Texture>& tex = texIn ? texIn : Texture::White();
    Texture* raw = tex.get();
    const uint32_t quad = static_cast<uint32_t>(s.verts.size() / 4);
    Batch* b = s.batches.empty() ? nullptr : &s.batches.back();
    // Only the last batch may grow. Joining an earlier one would draw this quad beneath quads
    // issued before it.
    if (b && (b->clip != clip || b->additive != s.additive)) b = nullptr;
    int slot = -1;
    if (b) {
        // An unknown texture gives slot == texCount, the next free place. When all eight are
        // taken, a ninth texture starts a new batch.
        slot = static_cast<int>(std::find(b->tex, b->tex + b->texCount, raw) - b->tex);
        if (slot == b->texCount && b->texCount == kSlots) b = nullptr;
    }
    if (!b) {
        s.batches.push_back({{}, 0, clip, s.additive, quad, 0});
        b = &s.batches.back();
        slot = 0;
    }
    if (slot == b->texCount) {
        b->tex[b->texCount++] = raw;
        // Compares with the last entry only; holding a texture twice does no harm.
        if (s.keep.empty() || s.keep.back().get() != raw) s.keep.push_back(tex);
    }
    b->quadCount++;
    const float uvs[4][2] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const float sl = static_cast<float>(slot);
    for (int i = 0; i < 4; ++i) s.verts.push_back({p[i].x, p[i].y, uvs[i][0], uvs[i][1], c.r, c.g, c.b, c.a, sl});
}

} // namespace

void Draw2D::Begin(int screenWidth, int screenHeight) {
    auto& s = S();
    s.begun = true;
    s.records = detail::Device().Draws2D();
    // At least 1, because the shader and the framebuffer scale divide by the screen size.
    s.screenW = std::max(screenWidth, 1);
    s.screenH = std::max(screenHeight, 1);
    s.additive = false;
    s.verts.clear();
    s.batches.clear();
    s.clips.clear();
    s.clipStack.clear();
    s.keep.clear();
}

void Draw2D::Quad(const Vec2& topLeft, const Vec2& size, const Vec4& uvRect, const std::shared_ptr<Texture>& tex,
                  const Color& color) {
    const Vec2 p[4] = {topLeft, {topLeft.x + size.x, topLeft.y}, topLeft + size, {topLeft.x, topLeft.y + size.y}};
    AddQuad(p, uvRect, tex, color);
}

void Draw2D::QuadCorners(const Vec2 corners[4], const Vec4& uvRect, const std::shared_ptr<Texture>& tex,
                         const Color& color) {
    AddQuad(corners, uvRect, tex, color);
}

// Intersects with the enclosing clip, so a nested clip can't show more than its parent. Disjoint
// rects collapse to an empty one instead of an inverted one: x 150..200 inside 0..100 becomes
// 150..150.
void Draw2D::PushClip(const Vec2& topLeft, const Vec2& size) {
    auto& s = S();
    if (!s.begun) return;
    ClipRect r{topLeft.x, topLeft.y, topLeft.x + std::max(size.x, 0.0f), topLeft.y + std::max(size.y, 0.0f)};
    if (!s.clipStack.empty()) {
        const ClipRect& o = s.clips[static_cast<size_t>(s.clipStack.back())];
        r.x0 = std::max(r.x0, o.x0), r.y0 = std::max(r.y0, o.y0);
        r.x1 = std::max(r.x0, std::min(r.x1, o.x1)), r.y1 = std::max(r.y0, std::min(r.y1, o.y1));
    }
    s.clips.push_back(r);
    s.clipStack.push_back(static_cast<int>(s.clips.size() - 1));
}

void Draw2D::PopClip() {
    auto& s = S();
    if (!s.clipStack.empty()) s.clipStack.pop_back();
}

void Draw2D::End() {
    auto& s = S();
    if (!s.begun) return;
    s.begun = false;
    // The flush must precede clearing keep, since batches hold only raw texture pointers.
    if (s.records && !s.batches.empty()) detail::Device().Flush2D();
    s.keep.clear();
}

void detail::GlFlush2D() {
    auto& s = S();
    std::optional<gpu::DriverAllocations> firstUse;
    if (!s.program) firstUse.emplace();
    if (!EnsureGl(s)) return;
    const int fbW = detail::FramebufferWidth(), fbH = detail::FramebufferHeight();
    // Clips are in screen units but glScissor takes framebuffer pixels, which may differ in
    // number. Vertices need no such scale because the shader normalizes them.
    const float sx = static_cast<float>(fbW) / static_cast<float>(s.screenW);
    const float sy = static_cast<float>(fbH) / static_cast<float>(s.screenH);
    const uint32_t quads = static_cast<uint32_t>(s.verts.size() / 4);
    EnsureIndices(s, quads);

    glViewport(0, 0, fbW, fbH);
    // Call order alone decides what covers what, so depth is neither tested nor written. Culling
    // is off because mirrored corners reverse the winding.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(s.program);
    glUniform2f(s.uScreen, static_cast<float>(s.screenW), static_cast<float>(s.screenH));
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.verts.size() * sizeof(Vertex2D)), s.verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Start values that no batch can have, so the first batch sets both states; -1 would not do
    // for the clip, where it means none.
    int clipNow = -2;
    int additiveNow = -1;
    for (const Batch& b : s.batches) {
        if (b.clip != clipNow) {
            clipNow = b.clip;
            if (b.clip < 0) glDisable(GL_SCISSOR_TEST);
            else {
                const ClipRect& r = s.clips[static_cast<size_t>(b.clip)];
                // Rounds outward to keep partly covered edge pixels. glScissor counts from the
                // bottom: in a 600-pixel-high framebuffer, a clip from y 100 to 300 starts at 600
                // - 300 = 300.
                const int x0 = static_cast<int>(std::floor(r.x0 * sx)), x1 = static_cast<int>(std::ceil(r.x1 * sx));
                const int y0 = static_cast<int>(std::floor(r.y0 * sy)), y1 = static_cast<int>(std::ceil(r.y1 * sy));
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, fbH - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            }
        }
        if ((b.additive ? 1 : 0) != additiveNow) {
            additiveNow = b.additive ? 1 : 0;
            // Additive quads leave the destination alpha untouched; normal ones add their coverage
            // to it.
            if (b.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        for (int i = 0; i < b.texCount; ++i) {
            // The unit is selected before TextureName, because an upload there binds on the active
            // unit and would otherwise displace the texture of the previous slot.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, gpu::TextureName(b.tex[i], false));
            glBindSampler(static_cast<GLuint>(i), gpu::Sampler2D(b.tex[i]->linearFilter, b.tex[i]->repeat));
        }
        // The last argument is a byte offset into the index buffer: first quad 10 gives 10 * 6 * 4
        // = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    }
    detail::AddUiDrawCalls(static_cast<int>(s.batches.size()));
    glDisable(GL_SCISSOR_TEST);
    // A bound sampler overrides the texture's own parameters, so none may stay for later drawing.
    // Counting down leaves unit 0 active.
    for (int i = kSlots - 1; i >= 0; --i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindSampler(static_cast<GLuint>(i), 0);
    }
    glBindVertexArray(0);
}

namespace detail {

// Affects quads added from now on, which then need a new batch; Begin switches it back off.
void Draw2DSetAdditive(bool additive) { S().additive = additive; }

void Draw2DShutdown() {
    auto& s = S();
    if (s.program) {
        glDeleteProgram(s.program);
        glDeleteVertexArrays(1, &s.vao);
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ebo);
    }
    // A zero program makes the next flush build everything anew, and zero indexQuads makes it fill
    // the new, empty index buffer.
    s.program = s.vao = s.vbo = s.ebo = 0;
    s.indexQuads = 0;
    s.begun = false;
    s.keep.clear();
}

} // namespace detail
} // namespace tv
