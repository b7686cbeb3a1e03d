/*
 * Draws a frame with OpenGL, from camera culling to the resolve onto the screen. GlDrawScene sets
 * up GL objects on first use, picks the lit shader variant, refreshes the static batches and runs
 * RenderCamera for the active cameras in depth order. RenderCamera turns renderers and batches
 * into a list of draw items, renders the shadow map, then draws opaque items, sky, transparent
 * items, particles and flares in that order, because the later passes rely on the depth left by
 * the earlier ones. GL handles live in one shared state object and overlays and counters in
 * another, so a shutdown resets the first and leaves the second alone. The GL calls need a current
 * context on the calling thread.
 */
#include "engine/render/Render.h"

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/Shaders.h"
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace tv {
namespace {

struct Overlay {
    int id;
    std::function<void(int, int)> fn;
};

// SelectLit fills this by position, so the order of the fields must match the order of the names
// there. A swap would still compile and send values to the wrong uniforms.
struct LitUniforms {
    GLint model, viewProj, normalMat, uvst, shadowMat, shadowNormalBias, tex, shadowMap, color, emission, unlit,
        twoSided, specular, shininess, camPos, ambientSky, ambientGround, mainDir, mainColor, shadowOn, shadowTaps,
        shadowStrength, shadowTexel, lightCount, lightPos, lightColor, lightDir, fog, fogColor, instanced;
};

// A location of -1 is ignored by glUniform calls, so a program that lacks one of these uniforms
// needs no special case.
struct GradeUniforms {
    GLint grade = -1, params = -1, tint = -1, screenInv = -1;
};

// The lit program in a variant: one per quality level, and the flat cost floor.
struct LitProgram {
    // Set before the build starts, so a variant that fails to build is not compiled again on later
    // frames.
    bool tried = false;
    GLuint program = 0;
    LitUniforms u{};
    GradeUniforms grade;
};
// Follows the quality levels 0 to 2, which makes it the last index of litVariants as well.
constexpr int kFlatVariant = 3;

struct GlState {
    // `init` means that setup was attempted, not that it worked. With `failed` set too, Init keeps
    // returning false without trying again.
    bool init = false, failed = false;
    GLuint lit = 0, depth = 0, sky = 0, particle = 0; // lit: the variant of this frame
    // Copies of the chosen variant's locations. They belong to `lit` and must change together with
    // it, which SelectLit takes care of.
    LitUniforms u{};
    GradeUniforms litGrade, skyGrade, particleGrade;
    LitProgram litVariants[kFlatVariant + 1];
    bool flat = false;
    bool batching = true;
    GLint dModel = -1, dLightVP = -1, dInstanced = -1;
    GLuint instVbo = 0; // per-copy data of instanced draws
    GLint sInvVP = -1, sTop = -1, sHorizon = -1, sGround = -1, sSunDir = -1, sSunColor = -1, sUseTex = -1, sTex = -1,
          sTint = -1, sFog = -1, sFogColor = -1;
    GLint ptViewProj = -1, ptTex = -1;
    // The sky triangle has no vertex attributes, but a core profile still refuses to draw without
    // a bound vertex array.
    GLuint emptyVao = 0;
    GLuint ptVao = 0, ptVbo = 0, ptEbo = 0;
    // How many quads the particle index buffer covers at present. It grows and is never shrunk.
    uint32_t ptQuads = 0;
    GLuint shadowFbo = 0, shadowTex = 0, dummyShadow = 0;
    int shadowSize = 0;
    // A single-sample target of screen size, used as a stopover when the multisample image cannot
    // be copied to the screen directly.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int msW = 0, msH = 0, msSamples = 0;
    bool resolveViaTexture = false; // the driver refuses a multisample blit straight to the screen
    std::shared_ptr<Texture> dot, glow;
};

// Kept apart from GlState so that registered overlays and their id counter survive
// RendererShutdown.
struct Frame {
    std::vector<Overlay> overlays;
    int nextOverlay = 0;
    Renderer::Stats stats;
};

GlState& G() {
    static GlState g;
    return g;
}
Frame& F() {
    static Frame f;
    return f;
}

// Textures made in code ------------------------------------------------------------------

std::shared_ptr<Texture> MakeRadial(int size, float (*profile)(float r, float x, float y)) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres over -1 to 1, so the image is symmetric. With size 64, x =
            // 0 gives -0.984375 and x = 63 gives +0.984375.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float r = std::sqrt(fx * fx + fy * fy);
            const float a = math::Clamp01(profile(r, fx, fy));
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // The colour is plain white and the shape sits in alpha alone, so the tint of the
            // vertex decides the final colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return Texture::FromPixels(size, size, std::move(px));
}

// A smoothstep falling from the centre: r = 0 gives 1, r = 0.5 gives 0.5, and from r = 1 outwards,
// corners included, it is 0.
float DotProfile(float r, float, float) {
    const float t = math::Clamp01(1.0f - r);
    return t * t * (3.0f - 2.0f * t);
}

float GlowProfile(float r, float x, float y) {
    const float core = std::exp(-r * r * 40.0f);
    const float halo = std::exp(-r * r * 5.0f) * 0.45f;
    const float streak = std::exp(-y * y * 900.0f) * std::max(0.0f, 1.0f - std::abs(x)) * 0.5f;
    return (core + halo + streak) * math::Clamp01((1.0f - r) * 4.0f);
}

// Setup -----------------------------------------------------------------------------------

GradeUniforms GradeOf(GLuint p) {
    // Filled by position, in the field order of GradeUniforms.
    return GradeUniforms{gpu::Uniform(p, "uGrade"), gpu::Uniform(p, "uGradeParams"), gpu::Uniform(p, "uGradeTint"),
                         gpu::Uniform(p, "uScreenInv")};
}

// Makes the variant current, building it on first use. False when it does not build.
bool SelectLit(GlState& g, int variant) {
    LitProgram& v = g.litVariants[variant];
    if (!v.tried) {
        v.tried = true;
        // The flat variant has a fragment source of its own. The quality levels share one source
        // and differ by the QUALITY define, which comes after the grading code and is therefore
        // not visible to it.
        const std::string fs = variant == kFlatVariant ? std::string(shaders::kFlatFs)
                                                       : "#define QUALITY " + std::to_string(variant) + "\n" + shaders::kLitFs;
        v.program = gpu::BuildProgram("lit", shaders::kLitVs, shaders::kGradeGlsl + fs);
        if (v.program) {
            auto U = [&](const char* n) { return gpu::Uniform(v.program, n); };
            v.u = {U("uModel"),          U("uViewProj"),    U("uNormalMat"),  U("uUVST"),         U("uShadowMat"),
                   U("uShadowNormalBias"), U("uTex"),       U("uShadowMap"),  U("uColor"),        U("uEmission"),
                   U("uUnlit"),          U("uTwoSided"),    U("uSpecular"),   U("uShininess"),    U("uCamPos"),
                   U("uAmbientSky"),     U("uAmbientGround"), U("uMainDir"),  U("uMainColor"),    U("uShadowOn"),
                   U("uShadowTaps"),     U("uShadowStrength"), U("uShadowTexel"), U("uLightCount"), U("uLightPos"),
                   U("uLightColor"),     U("uLightDir"),    U("uFog"),        U("uFogColor"),    U("uInstanced")};
            v.grade = GradeOf(v.program);
            // Sampler units are stored in the program, so setting them once after the build is
            // enough: unit 0 for the colour texture, unit 1 for the shadow map. glUniform1i acts
            // on the current program, hence the bind around it.
            glUseProgram(v.program);
            glUniform1i(v.u.tex, 0);
            glUniform1i(v.u.shadowMap, 1);
            glUseProgram(0);
        }
    }
    // On failure the handles in `g` stay as they were. A quality change whose variant does not
    // build therefore goes on drawing with the previous one, while during Init `g.lit` stays 0 and
    // setup fails.
    if (!v.program) return false;
    g.lit = v.program;
    g.u = v.u;
    g.litGrade = v.grade;
    return true;
}

// Flat shading wins over the quality level. Levels outside 0 to 2 are clamped, so 5 uses variant
// 2.
int LitVariant(const GlState& g) { return g.flat ? kFlatVariant : std::clamp(QualitySettings::GetLevel(), 0, 2); }

// Runs the setup once and remembers the outcome. After a failure nothing is retried until
// RendererShutdown resets the state.
bool Init(GlState& g) {
    if (g.init) return !g.failed;
    g.init = true;
    const std::string grade = shaders::kGradeGlsl;
    SelectLit(g, LitVariant(g));
    g.depth = gpu::BuildProgram("shadow", shaders::kDepthVs, shaders::kDepthFs);
    g.sky = gpu::BuildProgram("sky", shaders::kSkyVs, grade + shaders::kSkyFs);
    g.particle = gpu::BuildProgram("particles", shaders::kParticleVs, grade + shaders::kParticleFs);
    // One missing program is enough to give up, since the drawing code below uses all four without
    // further checks.
    if (!g.lit || !g.depth || !g.sky || !g.particle) {
        Log::Error("Renderer: shaders unavailable; frames are cleared only");
        g.failed = true;
        return false;
    }
    g.dModel = gpu::Uniform(g.depth, "uModel");
    g.dLightVP = gpu::Uniform(g.depth, "uLightVP");
    g.dInstanced = gpu::Uniform(g.depth, "uInstanced");
    glGenBuffers(1, &g.instVbo);
    g.sInvVP = gpu::Uniform(g.sky, "uInvViewProj");
    g.sTop = gpu::Uniform(g.sky, "uTop");
    g.sHorizon = gpu::Uniform(g.sky, "uHorizon");
    g.sGround = gpu::Uniform(g.sky, "uGround");
    g.sSunDir = gpu::Uniform(g.sky, "uSunDir");
    g.sSunColor = gpu::Uniform(g.sky, "uSunColor");
    g.sUseTex = gpu::Uniform(g.sky, "uUseTex");
    g.sTex = gpu::Uniform(g.sky, "uTex");
    g.sTint = gpu::Uniform(g.sky, "uTint");
    g.sFog = gpu::Uniform(g.sky, "uFog");
    g.sFogColor = gpu::Uniform(g.sky, "uFogColor");
    g.skyGrade = GradeOf(g.sky);
    g.particleGrade = GradeOf(g.particle);
    g.ptViewProj = gpu::Uniform(g.particle, "uViewProj");
    g.ptTex = gpu::Uniform(g.particle, "uTex");

    glGenVertexArrays(1, &g.emptyVao);
    glGenVertexArrays(1, &g.ptVao);
    glGenBuffers(1, &g.ptVbo);
    glGenBuffers(1, &g.ptEbo);
    glBindVertexArray(g.ptVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.ptVbo);
    // The element buffer binding is recorded in the bound vertex array, so DrawParticles only has
    // to bind ptVao to draw with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ptEbo);
    // A particle vertex is 9 floats, or 36 bytes: position at byte 0, texture coordinates at 12
    // and colour at 20. DrawParticles writes its floats in this order.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // 1x1 "always lit" depth texture for frames without a shadow.
    glGenTextures(1, &g.dummyShadow);
    glBindTexture(GL_TEXTURE_2D, g.dummyShadow);
    // The largest unsigned value normalises to depth 1.0, so the LEQUAL comparison below passes
    // for any reference depth up to 1.
    const GLuint far = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    g.dot = MakeRadial(64, DotProfile);
    g.glow = MakeRadial(128, GlowProfile);
    return true;
}

// Does nothing while the size is unchanged. Otherwise the old pair is deleted and a new one made,
// since the texture storage is tied to the size.
void EnsureShadowMap(GlState& g, int size) {
    if (g.shadowSize == size && g.shadowFbo) return;
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    if (g.shadowTex) glDeleteTextures(1, &g.shadowTex);
    glGenTextures(1, &g.shadowTex);
    glBindTexture(GL_TEXTURE_2D, g.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // With comparison mode on, linear filtering blends the results of neighbouring depth tests,
    // which softens the shadow edge at no extra cost in the shader.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowTex, 0);
    // There is no colour attachment, so the draw and read buffers are turned off. Some drivers
    // would otherwise report the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    g.shadowSize = size;
}

// Zeroes the names and sizes after deleting, so a repeated call deletes nothing and the next
// EnsureSceneTarget builds afresh.
void FreeSceneTarget(GlState& g) {
    if (g.sceneFbo) glDeleteFramebuffers(1, &g.sceneFbo);
    if (g.sceneColor) glDeleteTextures(1, &g.sceneColor);
    if (g.sceneDepth) glDeleteRenderbuffers(1, &g.sceneDepth);
    g.sceneFbo = g.sceneColor = g.sceneDepth = 0;
    g.sceneW = g.sceneH = 0;
}

void FreeMsTarget(GlState& g) {
    if (g.msFbo) glDeleteFramebuffers(1, &g.msFbo);
    if (g.msColor) glDeleteRenderbuffers(1, &g.msColor);
    if (g.msDepth) glDeleteRenderbuffers(1, &g.msDepth);
    g.msFbo = g.msColor = g.msDepth = 0;
    g.msW = g.msH = g.msSamples = 0;
}

bool EnsureSceneTarget(GlState& g, int w, int h) {
    if (g.sceneFbo && g.sceneW == w && g.sceneH == h) return true;
    FreeSceneTarget(g);
    glGenTextures(1, &g.sceneColor);
    glBindTexture(GL_TEXTURE_2D, g.sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &g.sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &g.sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.sceneDepth);
    // Width and height are recorded only after this check passes, so a failed target is never
    // taken for a usable one.
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Renderer: scene target incomplete; drawing straight to the screen");
        FreeSceneTarget(g);
        return false;
    }
    g.sceneW = w;
    g.sceneH = h;
    return true;
}

bool EnsureMsTarget(GlState& g, int w, int h, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison with the cached count. If 8 samples are asked for and the
    // driver allows 4, msSamples is 4 and the next frame still finds a match instead of
    // rebuilding.
    samples = std::min(samples, static_cast<int>(maxSamples));
    // One sample gains nothing over the plain screen buffer. The caller takes false as the sign to
    // draw straight to framebuffer 0.
    if (samples < 2) return false;
    if (g.msFbo && g.msW == w && g.msH == h && g.msSamples == samples) return true;
    FreeMsTarget(g);
    glGenRenderbuffers(1, &g.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &g.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &g.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.msDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failed attempt leaves msFbo at 0, so the next frame that wants multisampling tries again.
    if (!ok) {
        FreeMsTarget(g);
        return false;
    }
    g.msW = w;
    g.msH = h;
    g.msSamples = samples;
    return true;
}

// Scene gathering --------------------------------------------------------------------------

struct Plane {
    // `n` points into the frustum: a point p is on the inner side when dot(n, p) + d is 0 or more.
    Vec3 n;
    float d;
};

// Takes the six planes straight from the view-projection matrix. Clip space demands -w <= x <= w,
// and the same for y and z, so each bound is the w row plus or minus another row. Using r3 + r2
// for the near plane assumes a clip depth from -w to w.
void FrustumPlanes(const Mat4& vp, Plane out[6]) {
    // glm stores matrices by column, so a row has to be collected across the four columns.
    auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(p[i]));
        // The floor keeps a degenerate matrix from dividing by zero.
        out[i] = {Vec3(p[i]) / std::max(len, 1e-12f), p[i].w / std::max(len, 1e-12f)};
    }
}

// Rejects a box only when it lies wholly behind one plane. With n = (1,0,0), d = 10 and a centre
// at x = -12, a half width of 1 gives -1 and is culled, while a half width of 3 gives +1 and
// stays. A box outside near a frustum corner can still pass, which costs a draw but never loses a
// visible object.
bool Visible(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        const float r = glm::dot(b.extents, glm::abs(p.n));
        if (glm::dot(p.n, b.center) + p.d + r < 0.0f) return false;
    }
    return true;
}

// Layers outside 0 to 31 have no bit in the mask and count as included. Testing them first also
// avoids a shift by an invalid amount.
bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || (mask & (1 << layer)) != 0; }

struct LightInfo {
    Light* light;
    // The w components carry extra data for the shader. pos.w is the range, or 0 for a directional
    // light, whose xyz is the direction towards it. color.w is the kind: 0 directional, 1 point, 2
    // spot. dir.w is the cosine of half the spot angle.
    Vec4 pos, color, dir;
    // Intensity times the brightest colour channel. PickLights ranks by it, so a dim colour does
    // not win on intensity alone.
    float intensity;
};

// One draw call to be: a range of a mesh's index buffer with its material and place. An item made
// from a batch run or a group stands for several objects.
struct DrawItem {
    Mesh* mesh;
    const Material* material;
    uint32_t start, count;
    Mat4 model;
    Bounds bounds;
    // Distance to the camera, used for sorting. Merged items keep the smallest distance among
    // their members.
    float dist;
    bool receiveShadows;
    int lightCount = -1; // picked already when 0 or more
    // Points into CameraFrame::lights, so that vector must not be changed once lights have been
    // picked.
    const LightInfo* lights[shaders::kMaxLights] = {};
    int group = -1; // drawn as copies: the index of their list
};

// One copy of an instanced draw, as the vertex shader reads it.
struct Instance {
    Mat4 model;
    glm::mat3 normal;
    Color tint;
};
// 16 floats of matrix, 9 of normal matrix and 4 of tint, without padding. BindInstances computes
// its offsets from this layout, so a new field has to be added there too.
static_assert(sizeof(Instance) == 29 * sizeof(float));

// Points the copy attributes of `vao` at `list` (the normal matrix and tint too when `full`).
void BindInstances(GlState& g, GLuint vao, const void* data, size_t bytes, GLsizei stride, bool full) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.instVbo);
    // Replaces the whole store each time, so the driver can hand out new memory while earlier
    // draws still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    auto attrib = [&](GLuint loc, GLint size, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        // A divisor of 1 advances the attribute once per copy instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    };
    // A matrix attribute takes one location per column: 4 to 7 for the model matrix and, below, 8
    // to 10 for the normal matrix. The tint follows at location 11, 16 + 9 = 25 floats in.
    for (GLuint c = 0; c < 4; ++c) attrib(4 + c, 4, c * 4 * sizeof(float));
    if (!full) return;
    for (GLuint c = 0; c < 3; ++c) attrib(8 + c, 3, (16 + c * 3) * sizeof(float));
    attrib(11, 4, 25 * sizeof(float));
}

// Works on the vertex array that is bound, so call it before binding another. The array is shared
// with plain draws of the same mesh, which must not go on reading per-copy data.
void UnbindInstances() {
    for (GLuint loc = 4; loc < 12; ++loc) glDisableVertexAttribArray(loc);
}

// Compares the picked lights by pointer and in order. A count of -1, not picked yet, is treated as
// an empty list.
bool SameLights(const DrawItem& a, const DrawItem& b) {
    return std::equal(a.lights, a.lights + std::max(a.lightCount, 0), b.lights, b.lights + std::max(b.lightCount, 0));
}

// Returns the codes DrawCache::cull uses. A negative determinant means the matrix mirrors the
// mesh, for example a scale of (-1, 1, 1), which reverses the winding, so the front face has to be
// swapped.
int CullOf(const Material& m, const Mat4& model) { return m.doubleSided ? 0 : glm::determinant(glm::mat3(model)) < 0.0f ? 2 : 1; }

struct CameraFrame {
    const PostProcessing* post = nullptr;
    Mat4 view, proj, viewProj;
    Vec3 camPos;
    Light* sun = nullptr;
    bool shadow = false;
    Mat4 shadowMat{1.0f};
    float shadowBias = 0.0f;
    std::vector<LightInfo> lights;
};

// Picks the directional light with the highest intensity. On a tie the first in the list stays,
// and with no candidate the result is null, which callers must check.
Light* MainLight() {
    Light* best = nullptr;
    for (Light* l : Light::allLights()) {
        if (l->kind != Light::Kind::Directional || l->intensity <= 0.0f) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

// Scales the colour channels and leaves w at 0, where GatherLights then stores the kind of light.
Vec4 LinearColor(const Color& c, float intensity) { return {c.r * intensity, c.g * intensity, c.b * intensity, 0.0f}; }

void GatherLights(CameraFrame& cf) {
    cf.lights.clear();
    for (Light* l : Light::allLights()) {
        // The main light is left out because it has uniforms of its own. Listing it here as well
        // would light surfaces twice.
        if (l == cf.sun || l->intensity <= 0.0f || !l->gameObject()) continue;
        LightInfo info;
        info.light = l;
        info.intensity = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        info.color = LinearColor(l->color, l->intensity);
        const Transform& t = l->transform();
        const Vec3 fwd = t.forward();
        if (l->kind == Light::Kind::Directional) {
            info.pos = Vec4(-fwd, 0.0f);
            info.color.w = 0.0f;
        } else {
            // The floor keeps the range above zero even for a light configured with none.
            info.pos = Vec4(t.position(), std::max(l->range, 1e-3f));
            info.color.w = l->kind == Light::Kind::Point ? 1.0f : 2.0f;
            // The clamp keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays
            // positive. A spot angle of 60 gives cos(30°), about 0.866.
            info.dir = Vec4(fwd, std::cos(math::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad));
        }
        cf.lights.push_back(info);
    }
}

// Up to `max` lights that reach the box, strongest first.
int PickLights(const CameraFrame& cf, const Bounds& b, int max, const LightInfo** out) {
    struct Cand {
        float score;
        const LightInfo* l;
    };
    // A fixed array avoids an allocation per object. At most the first 64 lights that reach the
    // box are ranked.
    Cand cand[64];
    int n = 0;
    for (const LightInfo& l : cf.lights) {
        float score;
        // Directional lights reach everything. The large factor ranks them above local lights of
        // ordinary strength.
        if (l.color.w < 0.5f) score = 1e6f * l.intensity;
        else {
            const Vec3 p(l.pos);
            // The point of the box nearest to the light, or the light's own position when it is
            // inside, which makes the distance 0. With the light at x = 5 and the box ending at x
            // = 2, d2 is 9: a range of 3 is dropped, and a range of 4 with intensity 2 scores 2 /
            // 10 = 0.2.
            const Vec3 q = glm::clamp(p, b.min(), b.max());
            const float d2 = glm::dot(p - q, p - q);
            if (d2 >= l.pos.w * l.pos.w) continue;
            score = l.intensity / (1.0f + d2);
        }
        if (n < 64) cand[n++] = {score, &l};
    }
    std::sort(cand, cand + n, [](const Cand& a, const Cand& c) { return a.score > c.score; });
    n = std::min(n, max);
    // `out` needs room for `max` entries. The pointers refer to the camera's light list and stay
    // valid as long as that list is untouched.
    for (int i = 0; i < n; ++i) out[i] = cand[i].l;
    return n;
}

// Runs of consecutive members of a batch that pass `keep`: one draw each. With `proto`, `pick`
// fills in the lights of each member kept, and a run also ends where they change.
template <class Keep, class Pick, class Draw>
void ForEachRun(const detail::StaticBatch& b, Keep&& keep, const DrawItem* proto, Pick&& pick, Draw&& draw) {
    // `run` describes the open run and `next` the member at hand. Without `proto` both stay empty,
    // and only visibility splits the runs.
    DrawItem run{}, next{};
    if (proto) run = next = *proto;
    uint32_t first = 0, end = 0;
    bool open = false;
    for (const detail::BatchMember& m : b.members) {
        // A rejected member leaves a gap in the index range, so the run has to end before it. For
        // members of 36, 24, 30 and 12 indices with the third rejected, the draws are (0, 60) and
        // (90, 12).
        if (!keep(m)) {
            if (open) draw(first, end - first, &run);
            open = false;
            continue;
        }
        // Called directly after `keep` has accepted the same member. RenderCamera depends on that,
        // since its pick step reads the bounds its keep step has just computed.
        if (proto) pick(m, next);
        if (open && proto && !SameLights(run, next)) {
            draw(first, end - first, &run);
            open = false;
        }
        if (!open) {
            first = m.first;
            open = true;
            if (proto) run = next;
        }
        // Extends the run without checking for a gap, so the members must lie one after another in
        // the index buffer.
        end = m.first + m.count;
        if (proto) run.dist = std::min(run.dist, next.dist);
    }
    // The loop closes a run only when something interrupts it, so one that reaches the last member
    // is drawn here.
    if (open) draw(first, end - first, &run);
}

// Opaque items of one mesh part, look, culling and lights become one item drawn as copies, each
// with its model matrix and its material's colour as a tint.
void GroupInstances(const CameraFrame& cf, std::vector<DrawItem>& items, std::vector<std::vector<Instance>>& groups,
                    int maxLights) {
    std::vector<DrawItem> out;
    out.reserve(items.size());
    std::unordered_map<const Mesh*, std::vector<size_t>> leads; // by mesh: indices in `out`
    // Runs parallel to `out`: looks[i] belongs to out[i], so both must be extended together.
    std::vector<detail::Look> looks;
    looks.reserve(items.size());
    auto instance = [](const DrawItem& d) {
        return Instance{d.model, glm::transpose(glm::inverse(glm::mat3(d.model))), d.material->color};
    };
    for (DrawItem& d : items) {
        // Lights are chosen before grouping because copies in one draw share a single set of light
        // uniforms. Unlit items get a count of 0, which marks them as done.
        if (d.lightCount < 0) d.lightCount = d.material->unlit ? 0 : PickLights(cf, d.bounds, maxLights, d.lights);
        const detail::Look look = detail::Look::Of(*d.material);
        const int cull = CullOf(*d.material, d.model);
        auto& same = leads[d.mesh];
        DrawItem* lead = nullptr;
        for (size_t i : same) {
            DrawItem& o = out[i];
            // These are the properties one draw cannot vary per copy. Winding is among them, so a
            // mirrored object never joins unmirrored ones.
            if (o.start == d.start && o.count == d.count && o.receiveShadows == d.receiveShadows && looks[i] == look &&
                CullOf(*o.material, o.model) == cull && SameLights(o, d)) {
                // Points into `out`. It remains valid because `out` grows only when no lead was
                // found.
                lead = &o;
                break;
            }
        }
        if (!lead) {
            same.push_back(out.size());
            out.push_back(d);
            looks.push_back(look);
            continue;
        }
        // The first item stays a plain draw until a second match turns up, and only then is a list
        // made that starts with the lead itself. Three equal crates end as one item whose list has
        // three entries, while a lone crate has no list.
        if (lead->group < 0) {
            lead->group = static_cast<int>(groups.size());
            groups.push_back({instance(*lead)});
        }
        groups[static_cast<size_t>(lead->group)].push_back(instance(d));
        lead->dist = std::min(lead->dist, d.dist);
    }
    items.swap(out);
}

// Where a batch is drawn: its anchor's place, or the world.
Mat4 BatchModel(const detail::StaticBatch& b) { return b.anchor ? b.anchor->transform().LocalToWorld() : Mat4(1.0f); }

// Shadow -----------------------------------------------------------------------------------

void RenderShadow(GlState& g, Camera* cam, CameraFrame& cf, int size) {
    Light* sun = cf.sun;
    // The shadow covers the view only up to this distance, as a shorter range gives finer texels.
    const float dist = std::min(RenderSettings::shadowDistance, cam->farClipPlane);
    const Mat4 invProj = glm::inverse(cf.proj);
    const Mat4 camToWorld = cam->cameraToWorldMatrix();
    Vec3 corners[8];
    Vec3 centre(0.0f);
    for (int i = 0; i < 4; ++i) {
        // The two low bits of i pick the corner: 0 is (-1, -1), 1 is (1, -1), 2 is (-1, 1) and 3
        // is (1, 1).
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        Vec4 a = invProj * Vec4(x, y, -1.0f, 1.0f), b = invProj * Vec4(x, y, 1.0f, 1.0f);
        const Vec3 n = Vec3(a) / a.w, f = Vec3(b) / b.w;
        // How far along the edge from near to far plane the shadow distance lies. With n.z = 1,
        // f.z = 101 and dist = 51 it is 0.5. When both depths coincide, the full edge is taken to
        // avoid a division by zero.
        const float t = std::abs(f.z - n.z) > 1e-6f ? math::Clamp01((dist - n.z) / (f.z - n.z)) : 1.0f;
        corners[i] = Vec3(camToWorld * Vec4(n, 1.0f));
        corners[i + 4] = Vec3(camToWorld * Vec4(n + (f - n) * t, 1.0f));
    }
    for (auto& c : corners) centre += c * 0.125f;
    // A sphere around the corners is used because its radius does not depend on where the camera
    // looks, unlike a box fitted to the light's axes.
    float radius = 0.0f;
    for (auto& c : corners) radius = std::max(radius, glm::distance(c, centre));
    // Rounds up to half units and adds a margin, so small numeric changes do not alter the scale:
    // 10.2 becomes 10.5 and then 11.
    radius = std::ceil(radius * 2.0f) * 0.5f + 0.5f;
    const Vec3 dir = sun->transform().forward();
    // A light shining almost straight up or down is nearly parallel to the usual up vector, and
    // the look-at matrix would degenerate.
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float back = 60.0f;
    // The eye sits 60 units in front of the sphere, so objects outside the view but between it and
    // the light still cast into it. The far plane in the next line reaches past the sphere's far
    // side, at 2 * radius + back, with 10 units to spare.
    Mat4 lightView = glm::lookAtLH(centre - dir * (radius + back), centre, up);
    const Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.05f, 2.0f * radius + back + 10.0f);
    // Snap to whole texels so the shadow does not crawl as the camera moves.
    Vec4 o = lightProj * lightView * Vec4(centre, 1.0f);
    const float texels = static_cast<float>(size) * 0.5f;
    const Vec2 snapped = glm::round(Vec2(o) * texels) / texels;
    const Mat4 snap = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(o), 0.0f));
    const Mat4 lightVP = snap * lightProj * lightView;

    EnsureShadowMap(g, size);
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a surface cast, so open or one-sided meshes throw a shadow from either
    // direction.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, which reduces surfaces shadowing
    // themselves.
    glPolygonOffset(1.5f, 3.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(g.depth);
    glUniformMatrix4fv(g.dLightVP, 1, GL_FALSE, glm::value_ptr(lightVP));
    auto& stats = F().stats;
    std::unordered_map<Mesh*, std::vector<Mat4>> casters;
    // Remembers the order in which meshes were first met, because iterating the hash map would
    // give an unspecified one.
    std::vector<Mesh*> order;
    // Tests a sphere around the box against the sides of the light's square. Depth is not tested,
    // so casters in front of or behind it pass.
    auto inLight = [&](const Bounds& b) {
        const Vec3 lc = Vec3(lightView * Vec4(b.center, 1.0f));
        const float ext = glm::length(b.extents);
        return std::abs(lc.x) <= radius + ext && std::abs(lc.y) <= radius + ext;
    };
    for (MeshRenderer* r : MeshRenderer::allRenderers()) {
        // Renderers whose shadow is part of a static batch are skipped here, since the batch loop
        // below draws them.
        if (!r->castShadows || !r->mesh || (g.batching && detail::InBatch(r, detail::kShadowPart)) ||
            !InMask(cam->cullingMask, r->gameObject()->layer))
            continue;
        if (!inLight(r->bounds())) continue;
        bool anyOpaque = false;
        for (size_t i = 0; i < std::max<size_t>(r->mesh->subMeshes.size(), 1); ++i) {
            const auto& m = r->MaterialFor(i);
            // A part without a material counts as opaque. One opaque part is enough, and then the
            // whole mesh goes into the shadow map, transparent parts included.
            if (!m || !m->transparent) anyOpaque = true;
        }
        if (!anyOpaque) continue;
        auto [it, fresh] = casters.try_emplace(r->mesh.get());
        if (fresh) order.push_back(r->mesh.get());
        it->second.push_back(r->transform().LocalToWorld());
    }
    // Copies of one mesh in one draw.
    glUniform1i(g.dInstanced, 0);
    for (Mesh* mesh : order) {
        const gpu::MeshBuffers* mb = gpu::MeshHandle(mesh);
        if (!mb || !mb->indexCount) continue;
        const auto& models = casters[mesh];
        stats.shadowCasters += static_cast<int>(models.size());
        ++stats.drawCalls;
        ++stats.shadowDraws;
        if (models.size() == 1 || !g.batching) {
            glBindVertexArray(mb->vao);
            for (const Mat4& model : models) {
                glUniformMatrix4fv(g.dModel, 1, GL_FALSE, glm::value_ptr(model));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mb->indexCount), GL_UNSIGNED_INT, nullptr);
            }
            // One draw was counted above, so n separate draws add n - 1 here.
            stats.drawCalls += static_cast<int>(models.size()) - 1;
            stats.shadowDraws += static_cast<int>(models.size()) - 1;
            continue;
        }
        // Makes the shader read its matrix from the copy attributes instead of uModel. It is
        // switched back after the draw, because single meshes and batches rely on the uniform.
        glUniform1i(g.dInstanced, 1);
        BindInstances(g, mb->vao, models.data(), models.size() * sizeof(Mat4), sizeof(Mat4), false);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mb->indexCount), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(models.size()));
        UnbindInstances();
        glUniform1i(g.dInstanced, 0);
        ++stats.instanced;
    }
    for (const auto& b : detail::StaticBatches()) {
        // Only batches built for shadows are used. One with an anchor is drawn only while
        // anchorRef is set, and the check has to come before BatchModel, which reads the anchor.
        if (!g.batching || !b->shadow || !InMask(cam->cullingMask, b->layer) || (b->anchor && !b->anchorRef)) continue;
        const gpu::MeshBuffers* mb = gpu::MeshHandle(b->mesh.get());
        if (!mb || !mb->indexCount) continue;
        const Mat4 model = BatchModel(*b);
        glUniformMatrix4fv(g.dModel, 1, GL_FALSE, glm::value_ptr(model));
        glBindVertexArray(mb->vao);
        ++stats.batches;
        auto keep = [&](const detail::BatchMember& m) {
            // Members of an anchored batch have bounds relative to the anchor and must be moved to
            // the world first. Others are in world space already.
            const bool in = inLight(b->anchor ? Bounds::Transformed(model, m.bounds.min(), m.bounds.max()) : m.bounds);
            stats.shadowCasters += in;
            return in;
        };
        // Passing no prototype keeps lights out of it, so neighbouring casters merge into the
        // longest possible runs.
        ForEachRun(*b, keep, nullptr, [](const detail::BatchMember&, DrawItem&) {}, [&](uint32_t first, uint32_t count, const DrawItem*) {
            // GL wants a byte offset into the index buffer: first = 300 becomes 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.shadowDraws;
        });
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Maps clip coordinates from -1..1 to the 0..1 range of texture coordinates and stored depth,
    // scaling first and then shifting.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    cf.shadowMat = bias * lightVP;
    // One and a half shadow texels in world units. A radius of 40 on a 2048 map gives 80 / 2048 *
    // 1.5, about 0.059.
    cf.shadowBias = 2.0f * radius / static_cast<float>(size) * 1.5f;
    cf.shadow = true;
}

// Drawing ------------------------------------------------------------------------------------

void SetGrade(const GradeUniforms& u, const PostProcessing* p) {
    // Writes to the current program, so the program must be bound first. Without post-processing
    // only the switch is sent, and the other uniforms keep their old values.
    glUniform1i(u.grade, p ? 1 : 0);
    if (p) {
        glUniform4f(u.params, std::max(p->saturation, 0.0f), std::max(p->contrast, 0.0f), std::max(p->brightness, 0.0f),
                    math::Clamp01(p->vignette));
        glUniform3f(u.tint, p->tint.r, p->tint.g, p->tint.b);
        // Based on the whole window, not on the camera's rectangle. The floor of 1 avoids dividing
        // by zero when the window has no size.
        glUniform2f(u.screenInv, 1.0f / static_cast<float>(std::max(Graphics::Width(), 1)),
                    1.0f / static_cast<float>(std::max(Graphics::Height(), 1)));
    }
}

void DrawSky(GlState& g, const CameraFrame& cf) {
    glUseProgram(g.sky);
    SetGrade(g.skyGrade, cf.post);
    // Takes screen positions back to the world, from which the shader can get a view direction per
    // pixel.
    const Mat4 inv = glm::inverse(cf.viewProj);
    glUniformMatrix4fv(g.sInvVP, 1, GL_FALSE, glm::value_ptr(inv));
    Color top = RenderSettings::skyTop, hor = RenderSettings::skyHorizon, gro = RenderSettings::skyGround;
    const Material* sb = RenderSettings::skybox.get();
    bool useTex = false;
    Vec3 tint(1.0f);
    if (sb) {
        if (sb->mainTexture) {
            useTex = true;
            tint = Vec3(sb->color.r, sb->color.g, sb->color.b);
        } else {
            // A skybox material without a texture becomes a gradient made from its colour: 55%
            // towards white at the horizon and 60% towards dark grey at the ground. A channel of
            // 0.2 gives 0.64 and 0.23.
            top = sb->color;
            hor = Color::Lerp(sb->color, Color(1, 1, 1, 1), 0.55f);
            gro = Color::Lerp(sb->color, Color(0.25f, 0.25f, 0.25f, 1), 0.6f);
        }
    }
    glUniform3f(g.sTop, top.r, top.g, top.b);
    glUniform3f(g.sHorizon, hor.r, hor.g, hor.b);
    glUniform3f(g.sGround, gro.r, gro.g, gro.b);
    Vec3 sunDir(0, -1, 0), sunCol(0.0f);
    if (cf.sun) {
        sunDir = cf.sun->transform().forward();
        // Capped at 1.5 here, while the lit pass uses the full intensity.
        sunCol = Vec3(cf.sun->color.r, cf.sun->color.g, cf.sun->color.b) * std::min(cf.sun->intensity, 1.5f);
    }
    glUniform3fv(g.sSunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(g.sSunColor, 1, glm::value_ptr(sunCol));
    glUniform1i(g.sUseTex, useTex ? 1 : 0);
    glUniform1i(g.sTex, 0);
    glUniform3fv(g.sTint, 1, glm::value_ptr(tint));
    glUniform4f(g.sFog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fog ? 1.0f : 0.0f, 0);
    glUniform3f(g.sFogColor, RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);
    glActiveTexture(GL_TEXTURE0);
    if (useTex) {
        glBindTexture(GL_TEXTURE_2D, gpu::TextureName(sb->mainTexture.get(), false));
        glBindSampler(0, gpu::Sampler2D(true, true));
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Cleared depth is 1, and a sky at the far plane is equal to it, not less. LESS would reject
    // it, while LEQUAL fills exactly the pixels nothing has covered.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(g.emptyVao);
    // Three vertices without any buffer, so the vertex shader has to work out their positions from
    // the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++F().stats.drawCalls;
}

// Sends what stays the same for all items of one camera. It leaves the lit program bound and
// texture unit 0 active, and DrawMesh expects both.
void SetFrameUniforms(GlState& g, const CameraFrame& cf) {
    glUseProgram(g.lit);
    SetGrade(g.litGrade, cf.post);
    glUniformMatrix4fv(g.u.viewProj, 1, GL_FALSE, glm::value_ptr(cf.viewProj));
    glUniform3fv(g.u.camPos, 1, glm::value_ptr(cf.camPos));
    const Color a = RenderSettings::ambientLight;
    const float ai = RenderSettings::ambientIntensity;
    glUniform3f(g.u.ambientSky, a.r * ai, a.g * ai, a.b * ai);
    // Light from below is darker than from above and slightly warmer, as blue is reduced the most.
    glUniform3f(g.u.ambientGround, a.r * ai * 0.62f, a.g * ai * 0.60f, a.b * ai * 0.58f);
    Vec3 dir(0, -1, 0), col(0.0f);
    float strength = 0.0f;
    if (cf.sun) {
        dir = cf.sun->transform().forward();
        col = Vec3(cf.sun->color.r, cf.sun->color.g, cf.sun->color.b) * cf.sun->intensity;
        strength = math::Clamp01(cf.sun->shadowStrength);
    }
    glUniform3fv(g.u.mainDir, 1, glm::value_ptr(dir));
    glUniform3fv(g.u.mainColor, 1, glm::value_ptr(col));
    glUniform1i(g.u.shadowOn, cf.shadow ? 1 : 0);
    glUniform1i(g.u.shadowTaps, 4);
    glUniform1f(g.u.shadowStrength, strength);
    const float texel = g.shadowSize > 0 ? 1.0f / static_cast<float>(g.shadowSize) : 0.0f;
    glUniform2f(g.u.shadowTexel, texel, texel);
    glUniformMatrix4fv(g.u.shadowMat, 1, GL_FALSE, glm::value_ptr(cf.shadowMat));
    glUniform1f(g.u.shadowNormalBias, cf.shadowBias);
    glUniform4f(g.u.fog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fog ? 1.0f : 0.0f, 0);
    glUniform3f(g.u.fogColor, RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);
    glUniform1i(g.u.lightCount, 0);
    glUniform1i(g.u.instanced, 0);
    glActiveTexture(GL_TEXTURE1);
    // Something suitable is bound to unit 1 even without shadows, so the shader's shadow sampler
    // always has a depth texture with comparison enabled.
    glBindTexture(GL_TEXTURE_2D, cf.shadow ? g.shadowTex : g.dummyShadow);
    // A sampler object would override the comparison and filter settings stored in the texture, so
    // none may be bound to this unit.
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
}

// The state last sent to GL, used to skip repeated calls. The starting values match no real state,
// so the first draw of a pass sends everything. Start a new one whenever other code has changed
// the bindings in between.
struct DrawCache {
    const Material* material = nullptr;
    GLuint tex = ~0u;
    int cull = -1;  // 0 off, 1 cw front, 2 ccw front
    int lightCount = -1;
    const LightInfo* lights[shaders::kMaxLights] = {};
    GLuint vao = 0;
};

void DrawMesh(GlState& g, const CameraFrame& cf, const DrawItem& d, DrawCache& cache,
              const std::vector<std::vector<Instance>>* groups = nullptr) {
    const gpu::MeshBuffers* mb = gpu::MeshHandle(d.mesh);
    // A range starting beyond the uploaded indices is skipped, and the next line trims one that
    // runs past the end: with 300 indices, start 240 and count 90, 60 are drawn.
    if (!mb || !mb->indexCount || d.start >= mb->indexCount) return;
    const uint32_t count = std::min(d.count, mb->indexCount - d.start);
    const Material& m = *d.material;
    if (cache.material != &m) {
        cache.material = &m;
        glUniform4f(g.u.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(g.u.emission, m.emission.r, m.emission.g, m.emission.b);
        glUniform1i(g.u.unlit, m.unlit ? 1 : 0);
        glUniform1i(g.u.twoSided, m.doubleSided ? 1 : 0);
        glUniform1f(g.u.specular, math::Clamp01(m.specular));
        // Spreads smoothness over powers of two: 0 gives an exponent of 2, 0.5 gives 64 and 1
        // gives 2048.
        glUniform1f(g.u.shininess, std::exp2(10.0f * math::Clamp01(m.smoothness) + 1.0f));
        glUniform4f(g.u.uvst, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
        // A material without a texture uses plain white, so the shader can always multiply by a
        // sample and needs no switch.
        Texture* tex = m.mainTexture ? m.mainTexture.get() : Texture::White().get();
        const GLuint name = gpu::TextureName(tex, true);
        if (name != cache.tex) {
            cache.tex = name;
            glBindTexture(GL_TEXTURE_2D, name);
            glBindSampler(0, gpu::Sampler3D(tex->linearFilter));
        }
    }
    // Outside the material check on purpose: two objects with the same material can need opposite
    // winding when one of them is mirrored.
    const int cull = CullOf(m, d.model);
    if (cull != cache.cull) {
        cache.cull = cull;
        if (cull == 0) glDisable(GL_CULL_FACE);
        else {
            glEnable(GL_CULL_FACE);
            glFrontFace(cull == 1 ? GL_CW : GL_CCW);
        }
    }
    // Unlit items leave both the light uniforms and the cached list alone, so a lit item after
    // them can still reuse what was sent.
    if (!m.unlit) {
        const LightInfo* own[shaders::kMaxLights];
        const LightInfo* const* picked = d.lights;
        int n = d.lightCount;
        // Covers items that reach this point without lights, such as the transparent ones, which
        // are never grouped.
        if (n < 0) {
            n = PickLights(cf, d.bounds, std::min(QualitySettings::MaxLights(), shaders::kMaxLights), own);
            picked = own;
        }
        bool same = n == cache.lightCount;
        for (int i = 0; same && i < n; ++i) same = picked[i] == cache.lights[i];
        // Sent only when the list differs from the last one. The cache is updated in the same
        // loop, so it keeps matching what the program holds.
        if (!same) {
            Vec4 pos[shaders::kMaxLights], col[shaders::kMaxLights], dir[shaders::kMaxLights];
            for (int i = 0; i < n; ++i) {
                pos[i] = picked[i]->pos;
                col[i] = picked[i]->color;
                dir[i] = picked[i]->dir;
                cache.lights[i] = picked[i];
            }
            cache.lightCount = n;
            glUniform1i(g.u.lightCount, n);
            if (n > 0) {
                glUniform4fv(g.u.lightPos, n, glm::value_ptr(pos[0]));
                glUniform4fv(g.u.lightColor, n, glm::value_ptr(col[0]));
                glUniform4fv(g.u.lightDir, n, glm::value_ptr(dir[0]));
            }
        }
    }
    const bool receive = d.receiveShadows && cf.shadow;
    glUniform1f(g.u.shadowNormalBias, receive ? cf.shadowBias : 0.0f);
    glUniform1i(g.u.shadowOn, receive ? 1 : 0);
    auto& st = F().stats;
    const void* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(d.start) * sizeof(uint32_t));
    if (d.group >= 0 && groups) {
        const auto& list = (*groups)[static_cast<size_t>(d.group)];
        // White replaces the material colour, which would otherwise be applied on top of the
        // tints. The cached material is then dropped, so that the next draw sends its own colour
        // again.
        glUniform4f(g.u.color, 1, 1, 1, 1); // the tints carry the colours
        cache.material = nullptr;
        glUniform1i(g.u.instanced, 1);
        BindInstances(g, mb->vao, list.data(), list.size() * sizeof(Instance), sizeof(Instance), true);
        // BindInstances has bound this vertex array, so the cache must know of it or a later plain
        // draw would skip or repeat a bind wrongly.
        cache.vao = mb->vao;
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset,
                                static_cast<GLsizei>(list.size()));
        UnbindInstances();
        glUniform1i(g.u.instanced, 0);
        ++st.drawCalls;
        ++st.instanced;
        st.triangles += static_cast<int>(count / 3 * list.size());
        return;
    }
    glUniformMatrix4fv(g.u.model, 1, GL_FALSE, glm::value_ptr(d.model));
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
    glUniformMatrix3fv(g.u.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    if (cache.vao != mb->vao) {
        cache.vao = mb->vao;
        glBindVertexArray(mb->vao);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
    ++st.drawCalls;
    st.triangles += static_cast<int>(count / 3);
}

void DrawParticles(GlState& g, Camera* cam, const CameraFrame& cf) {
    std::vector<ParticleSystem*> systems;
    for (ParticleSystem* p : ParticleSystem::allSystems())
        if (p->particleCount() > 0 && p->gameObject() && InMask(cam->cullingMask, p->gameObject()->layer)) systems.push_back(p);
    if (systems.empty()) return;
    std::vector<std::pair<float, ParticleSystem*>> order;
    for (ParticleSystem* p : systems) order.push_back({glm::distance(p->transform().position(), cf.camPos), p});
    // Whole systems are sorted from far to near. Particles inside a system keep their stored
    // order.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    // The first two rows of the view rotation are the camera's right and up axes in world space.
    // Quads spanned by them always face the camera.
    const Vec3 right(cf.view[0][0], cf.view[1][0], cf.view[2][0]);
    const Vec3 up(cf.view[0][1], cf.view[1][1], cf.view[2][1]);
    glUseProgram(g.particle);
    SetGrade(g.particleGrade, cf.post);
    glUniformMatrix4fv(g.ptViewProj, 1, GL_FALSE, glm::value_ptr(cf.viewProj));
    glUniform1i(g.ptTex, 0);
    glBindVertexArray(g.ptVao);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Depth testing is still on from the earlier passes, so solid objects hide particles, but
    // particles do not hide one another.
    glDepthMask(GL_FALSE);
    std::vector<float> v;
    for (auto& [dist, ps] : order) {
        const auto& parts = ps->particles();
        const uint32_t quads = static_cast<uint32_t>(parts.size());
        if (quads > g.ptQuads) {
            // Grows to at least double, with a minimum of 256: 300 quads on a buffer for 256 make
            // it 512. The index pattern does not depend on the particles, so one buffer serves all
            // systems.
            const uint32_t n = std::max(quads, std::max<uint32_t>(256, g.ptQuads * 2));
            std::vector<uint32_t> idx(static_cast<size_t>(n) * 6);
            for (uint32_t q = 0; q < n; ++q) {
                const uint32_t b = q * 4;
                uint32_t* d = &idx[static_cast<size_t>(q) * 6];
                // Two triangles sharing a diagonal. Quad 1 yields 4, 5, 6 and 6, 7, 4.
                d[0] = b, d[1] = b + 1, d[2] = b + 2, d[3] = b + 2, d[4] = b + 3, d[5] = b;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ptEbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
            g.ptQuads = n;
        }
        v.clear();
        // Four vertices of 9 floats make 36 per quad.
        v.reserve(static_cast<size_t>(quads) * 36);
        for (const auto& p : parts) {
            const Color c = ps->ColorAt(p);
            const float h = ps->SizeAt(p) * 0.5f;
            const Vec3 r = right * h, u = up * h;
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            // The lower corners get v = 1 and the upper ones v = 0, which puts the first row of
            // the texture at the top.
            const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int i = 0; i < 4; ++i)
                v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.ptVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
        Texture* tex = ps->texture ? ps->texture.get() : g.dot.get();
        glBindTexture(GL_TEXTURE_2D, gpu::TextureName(tex, true));
        glBindSampler(0, gpu::Sampler3D(tex->linearFilter));
        // Additive systems only add light and leave the target's alpha unchanged. Others cover
        // what is behind them by their alpha.
        if (ps->additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        auto& st = F().stats;
        ++st.drawCalls;
        st.particles += static_cast<int>(quads);
    }
    glDepthMask(GL_TRUE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void DrawFlares(GlState& g, Camera* cam) {
    const auto& flares = LensFlare::allFlares();
    if (flares.empty()) return;
    const Vec4 pr = cam->pixelRect();
    const int sw = Graphics::Width(), sh = Graphics::Height();
    // Draw2D is started at the first visible flare, so a view without any costs no 2D pass. The
    // closing calls at the end depend on the same flag.
    bool begun = false;
    for (LensFlare* f : flares) {
        if (f->brightness <= 0.0f || !f->gameObject() || !InMask(cam->cullingMask, f->gameObject()->layer)) continue;
        const Vec3 s = cam->WorldToScreenPoint(f->transform().position());
        // Points at or behind the near plane are dropped, as their projection would be mirrored or
        // meaningless.
        if (s.z <= cam->nearClipPlane) continue;
        // The size is a fraction of the view's height, scaled by the root of the brightness: size
        // 0.5, height 800 and brightness 0.25 give 200 pixels.
        const float px = f->size * pr.w * std::sqrt(f->brightness);
        if (s.x < pr.x - px || s.x > pr.x + pr.z + px || s.y < pr.y - px || s.y > pr.y + pr.w + px) continue;
        if (!begun) {
            Draw2D::Begin(sw, sh);
            detail::Draw2DSetAdditive(true);
            // Screen points count y from the bottom and Draw2D counts from the top. In a window
            // 1080 high, a view starting at y = 540 with height 540 gets its top at 0.
            Draw2D::PushClip({pr.x, static_cast<float>(sh) - pr.y - pr.w}, {pr.z, pr.w});
            begun = true;
        }
        Color c = f->color;
        c.a *= math::Clamp01(f->brightness);
        const Vec2 centre(s.x, static_cast<float>(sh) - s.y);
        Draw2D::Quad(centre - Vec2(px * 0.5f), Vec2(px), {0, 0, 1, 1}, f->texture ? f->texture : g.glow, c);
    }
    if (begun) {
        Draw2D::PopClip();
        Draw2D::End();
    }
}

// `out` is written only when the result is true. A component that is present but disabled counts
// as absent.
bool HasPost(Camera* cam, PostProcessing*& out) {
    if (!cam || !cam->gameObject()) return false;
    auto* p = cam->gameObject()->GetComponent<PostProcessing>();
    if (p && p->isActiveAndEnabled()) {
        out = p;
        return true;
    }
    return false;
}

void RenderCamera(GlState& g, Camera* cam, GLuint target) {
    auto& stats = F().stats;
    ++stats.cameras;
    CameraFrame cf;
    PostProcessing* post = nullptr;
    if (HasPost(cam, post)) cf.post = post;
    cf.view = cam->worldToCameraMatrix();
    cf.proj = cam->projectionMatrix();
    cf.viewProj = cf.proj * cf.view;
    cf.camPos = cam->transform().position();
    // The main light has to be known before GatherLights runs, because that call leaves it out of
    // the list.
    cf.sun = MainLight();
    GatherLights(cf);

    Plane planes[6];
    FrustumPlanes(cf.viewProj, planes);
    std::vector<DrawItem> opaque, transparent;
    for (MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (!r->mesh || r->mesh->indices.empty() || !InMask(cam->cullingMask, r->gameObject()->layer)) continue;
        const Mesh* mesh = r->mesh.get();
        const size_t subs = mesh->subMeshes.empty() ? 1 : mesh->subMeshes.size();
        const uint32_t batched = g.batching ? r->batchedParts : 0u;
        // Bit i marks part i as drawn by a batch. A mesh of 3 parts is skipped altogether when the
        // low bits are 0b111. The limit of 31 keeps the shift within the width of the integer.
        if (subs < 31 && (batched & ((1u << subs) - 1u)) == (1u << subs) - 1u) continue;
        const Bounds b = r->bounds();
        if (!Visible(planes, b)) continue;
        const Mat4 model = r->transform().LocalToWorld();
        const float dist = glm::distance(b.center, cf.camPos);
        for (size_t i = 0; i < subs; ++i) {
            if (batched >> i & 1u) continue;
            uint32_t start = 0, count = static_cast<uint32_t>(mesh->indices.size());
            // A mesh without parts is drawn as one range over all its indices.
            if (!mesh->subMeshes.empty()) start = mesh->subMeshes[i].start, count = mesh->subMeshes[i].count;
            if (!count) continue;
            const Material* mat = r->MaterialFor(i).get();
            if (!mat) mat = Material::Default().get();
            // All parts of a mesh share the renderer's bounds and distance, so they get the same
            // lights and tie when sorted.
            DrawItem d{r->mesh.get(), mat, start, count, model, b, dist, r->receiveShadows};
            (mat->transparent ? transparent : opaque).push_back(d);
        }
    }
    const int maxLights = std::min(QualitySettings::MaxLights(), shaders::kMaxLights);
    std::vector<std::vector<Instance>> groups;
    // Runs before the batch items are added, so those are never turned into instanced copies.
    if (g.batching) GroupInstances(cf, opaque, groups, maxLights);
    for (const auto& b : detail::StaticBatches()) {
        if (!g.batching || b->shadow || !b->material || !InMask(cam->cullingMask, b->layer) || (b->anchor && !b->anchorRef))
            continue;
        const Mat4 model = BatchModel(*b);
        DrawItem proto{b->mesh.get(), b->material.get(), 0, 0, model, {}, 0.0f, b->receiveShadows};
        // Written by `visible` and read by `lights`, which works because ForEachRun calls them in
        // turn for the same member.
        Bounds world;
        auto visible = [&](const detail::BatchMember& m) {
            world = b->anchor ? Bounds::Transformed(model, m.bounds.min(), m.bounds.max()) : m.bounds;
            return Visible(planes, world);
        };
        auto lights = [&](const detail::BatchMember&, DrawItem& d) {
            d.bounds = world;
            d.dist = glm::distance(world.center, cf.camPos);
            d.lightCount = b->look.unlit ? 0 : PickLights(cf, world, maxLights, d.lights);
        };
        bool drawn = false;
        ForEachRun(*b, visible, &proto, lights, [&](uint32_t first, uint32_t count, const DrawItem* d) {
            if (!drawn) ++stats.batches;
            drawn = true;
            // A copy, since ForEachRun goes on using its own item for the runs that follow.
            DrawItem item = *d;
            item.start = first;
            item.count = count;
            opaque.push_back(item);
        });
    }
    // Near objects come first within a queue, so hidden pixels behind them fail the depth test
    // before being shaded.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.dist < b.dist;
    });
    // Blending needs the far surfaces first. The stable sort keeps parts of one mesh, which have
    // equal distances, in their original order.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        return a.dist > b.dist;
    });

    const int shadowSize = QualitySettings::ShadowMapSize();
    // Comes before the framebuffer, viewport and uniforms are set up, because the shadow pass
    // changes the first two and fills in the values the uniforms need. Without visible opaque
    // items it is skipped.
    if (cf.sun && cf.sun->shadows && shadowSize > 0 && RenderSettings::shadowDistance > 0.0f && !opaque.empty())
        RenderShadow(g, cam, cf, shadowSize);

    // Viewport and clear.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const Vec4 pr = cam->pixelRect();
    const GLint vx = static_cast<GLint>(pr.x), vy = static_cast<GLint>(pr.y);
    const GLsizei vw = static_cast<GLsizei>(std::lround(pr.z)), vh = static_cast<GLsizei>(std::lround(pr.w));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor confines it to this camera's rectangle and
    // spares views drawn earlier.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam->clearFlags) {
    // The colour is not cleared here, because DrawSky later paints the pixels no opaque object has
    // covered.
    case Camera::ClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
    case Camera::ClearFlags::SolidColor: {
        const Color& c = cam->backgroundColor;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Opaque, front to back.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    SetFrameUniforms(g, cf);
    DrawCache cache;
    for (const DrawItem& d : opaque) DrawMesh(g, cf, d, cache, &groups);

    // The sky fills what is left.
    if (cam->clearFlags == Camera::ClearFlags::Skybox) DrawSky(g, cf);

    // Transparent, back to front.
    if (!transparent.empty()) {
        // The sky pass may have switched programs. The uniforms set for this camera are still
        // stored in the lit program and need not be sent again.
        glUseProgram(g.lit);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against the opaque depth but write none, so they do not
        // cut out what is blended after them.
        glDepthMask(GL_FALSE);
        // A new cache, because the sky pass has changed the texture, culling and vertex array
        // behind the old one.
        DrawCache tc;
        glActiveTexture(GL_TEXTURE0);
        for (const DrawItem& d : transparent) DrawMesh(g, cf, d, tc);
        glDepthMask(GL_TRUE);
    }
    glActiveTexture(GL_TEXTURE0);
    DrawParticles(g, cam, cf);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    DrawFlares(g, cam);
}

void RunOverlays() {
    const int w = Graphics::Width(), h = Graphics::Height();
    // Works on a copy, so an overlay may add or remove overlays while it runs. Such changes take
    // effect from the next frame.
    auto overlays = F().overlays;
    for (auto& o : overlays)
        if (o.fn) o.fn(w, h);
}

} // namespace

void Renderer::RenderFrame() {
    // Cleared at the start and not at the end, so the figures of a finished frame can be read
    // until the next one begins.
    F().stats = {};
    detail::Device().DrawScene();
    RunOverlays();
    detail::Device().EndFrame();
}

void detail::GlDrawScene() {
    auto& g = G();
    const int w = Graphics::Width(), h = Graphics::Height();
    // Exists only on the first frame and lasts until this function returns, so it spans both the
    // setup and the first draws.
    std::optional<gpu::DriverAllocations> firstFrame;
    if (!g.init) firstFrame.emplace();
    if (!Init(g)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Repeated every frame so that a change of quality or flat shading takes effect. A variant
    // already built costs only the copying of its handles.
    SelectLit(g, LitVariant(g));
    // Must come before the cameras, which read the batches and the per-renderer marks of what is
    // batched.
    if (g.batching) detail::UpdateStaticBatches();
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Cameras with a higher depth draw later and so on top. Equal depths keep their list order.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    const int msaa = QualitySettings::Msaa();
    const bool useMs = msaa > 0 && EnsureMsTarget(g, w, h, msaa);
    const GLuint target = useMs ? g.msFbo : 0;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Only when the first camera fills the whole window and writes all its pixels can the clear be
    // left out. Otherwise uncovered areas would show an old frame.
    const bool firstCovers = !cams.empty() && cams.front()->rect == Vec4(0, 0, 1, 1) &&
                             (cams.front()->clearFlags == Camera::ClearFlags::Skybox ||
                              cams.front()->clearFlags == Camera::ClearFlags::SolidColor);
    if (!firstCovers) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cams) RenderCamera(g, c, target);

    if (useMs) {
        // Resolve to the screen (through a plain texture where the driver wants that).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msFbo);
        if (!g.resolveViaTexture) {
            // Discards older errors, so the check after the blit reports on the blit alone.
            while (glGetError() != GL_NO_ERROR) {
            }
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // Remembered for later frames, which then skip the direct attempt until a shutdown
            // resets the state.
            if (glGetError() != GL_NO_ERROR) g.resolveViaTexture = true;
        }
        if (g.resolveViaTexture && EnsureSceneTarget(g, w, h)) {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.sceneFbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, g.sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    // Leaves the screen framebuffer and full viewport set for the overlays that RenderFrame runs
    // next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
}

void detail::GlEndFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
}

int Renderer::AddOverlay(std::function<void(int, int)> fn) {
    auto& f = F();
    // Ids start at 1 and are never reused, so 0 can serve callers as "no overlay" and an old id
    // cannot hit a newer entry.
    f.overlays.push_back({++f.nextOverlay, std::move(fn)});
    return f.nextOverlay;
}

void Renderer::RemoveOverlay(int id) {
    auto& o = F().overlays;
    // An unknown id matches nothing and leaves the list as it is.
    o.erase(std::remove_if(o.begin(), o.end(), [id](const Overlay& x) { return x.id == id; }), o.end());
}

// Refers to the live counters, not to a snapshot. Copy them if they must outlast the next
// RenderFrame.
const Renderer::Stats& Renderer::LastFrameStats() { return F().stats; }

void Renderer::SetFlatShading(bool on) { G().flat = on; }

// With batching off, static batches are not drawn and the renderers' batch marks are ignored, so
// every object gets its own draw.
void Renderer::SetBatching(bool on) { G().batching = on; }

namespace detail {
void AddUiDrawCalls(int n) { F().stats.uiDrawCalls += n; }

void RendererShutdown() {
    auto& g = G();
    if (!g.init) return;
    // `g.lit` is missing here because it is only a copy of a handle owned by litVariants, which
    // the next loop deletes.
    for (GLuint p : {g.depth, g.sky, g.particle})
        if (p) glDeleteProgram(p);
    for (const LitProgram& v : g.litVariants)
        if (v.program) glDeleteProgram(v.program);
    // These names are 0 if setup stopped early, and GL ignores 0 when deleting.
    glDeleteVertexArrays(1, &g.emptyVao);
    glDeleteVertexArrays(1, &g.ptVao);
    glDeleteBuffers(1, &g.ptVbo);
    glDeleteBuffers(1, &g.ptEbo);
    glDeleteBuffers(1, &g.instVbo);
    if (g.shadowFbo) glDeleteFramebuffers(1, &g.shadowFbo);
    if (g.shadowTex) glDeleteTextures(1, &g.shadowTex);
    if (g.dummyShadow) glDeleteTextures(1, &g.dummyShadow);
    FreeSceneTarget(g);
    FreeMsTarget(g);
    ClearStaticBatches();
    const bool batching = g.batching;
    // Clears the handles, drops the built-in textures and sets `init` to false, so a later frame
    // sets everything up again. The batching choice is a setting rather than a GL object and is
    // carried over.
    g = GlState{};
    g.batching = batching;
}
} // namespace detail

} // namespace tv
