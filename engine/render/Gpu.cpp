/*
 * Mirrors textures and meshes into GL objects on demand and builds samplers and shader programs.
 * Each resource carries a revision; when it differs from the one last uploaded, the next
 * TextureName or MeshHandle call uploads the data again. One static state maps resource pointers
 * to what the GPU holds for them. While it is inactive, requests return 0 or null and the release
 * functions only forget their entries without calling GL.
 */
#include "engine/render/Gpu.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <unordered_map>
#include <vector>

namespace tv::gpu {
namespace {

struct TexInfo {
    bool mips = false;
    int w = 0, h = 0; // size of the storage on the GPU
};

struct State {
    bool active = false;
    // Keyed by raw pointer, and DropAll writes through these keys, so a resource must be released
    // before it is destroyed.
    std::unordered_map<Texture*, TexInfo> textures;
    std::unordered_map<Mesh*, MeshBuffers> meshes;
    // Created on first use; 0 means not made yet.
    GLuint samplers2D[4] = {0, 0, 0, 0};
    GLuint samplers3D[2] = {0, 0};
};

State& S() {
    static State s;
    return s;
}

GLuint MakeSampler(GLint minF, GLint magF, GLint wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minF);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magF);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    return s;
}

} // namespace

bool Active() { return S().active; }
void SetActive(bool active) { S().active = active; }

// Deletes GL objects only while active, so the active flag must still be set when the context is
// alive and its objects should be freed. The resources themselves stay usable: with handle and
// revision reset, they can be uploaded again later.
void DropAll() {
    auto& s = S();
    for (auto& [t, info] : s.textures) {
        if (s.active && t->gpuHandle) glDeleteTextures(1, &t->gpuHandle);
        t->gpuHandle = 0;
        t->gpuRevision = 0;
    }
    s.textures.clear();
    for (auto& [m, b] : s.meshes) {
        if (s.active) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ebo);
        }
        m->gpuHandle = 0;
        m->gpuRevision = 0;
    }
    s.meshes.clear();
    if (s.active) {
        glDeleteSamplers(4, s.samplers2D);
        glDeleteSamplers(2, s.samplers3D);
    }
    for (auto& x : s.samplers2D) x = 0;
    for (auto& x : s.samplers3D) x = 0;
}

// Returns a GL name ready for drawing, uploading first if the texture changed. May change the 2D
// texture binding of the active unit, so callers bind the result themselves.
GLuint TextureName(Texture* t, bool mips) {
    auto& s = S();
    if (!s.active || !t) return 0;
    const size_t need = t->ByteSize();
    // White can't stand in for itself; returning 0 for it ends the recursion.
    auto fallback = [&]() -> GLuint {
        Texture* white = Texture::White().get();
        if (t == white) return 0;
        return TextureName(white, mips);
    };
    // Pixels shorter than the texture's size would make GL read past their end, so they are
    // accepted only when a source file can supply the data.
    if (t->width <= 0 || t->height <= 0 || (t->pixels.size() < need && t->sourceFile.empty())) return fallback();
    if (t->gpuRevision != t->revision) {
        if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        // Rows are tightly packed. A one-byte mask 5 pixels wide has 5-byte rows, while GL's
        // default alignment of 4 would step 8 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        auto known = s.textures.find(t);
        const bool sameSize = known != s.textures.end() && known->second.w == t->width && known->second.h == t->height;
        const GLenum format = t->alphaOnly ? GL_RED : GL_RGBA;
        const bool uploaded = t->VisitPixels([&](const uint8_t* px) {
            // A changed texture of the same size is written into its storage, not given new storage.
            if (sameSize) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, format, GL_UNSIGNED_BYTE, px);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, t->alphaOnly ? GL_R8 : GL_RGBA8, t->width, t->height, 0, format,
                             GL_UNSIGNED_BYTE, px);
        });
        if (t->alphaOnly) {
            // Sampled as white with the mask as alpha, like an RGBA texture.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        if (!uploaded) {
            // A file that does not decode: drawn white from now on.
            t->sourceFile.clear();
            // The map entry goes together with the GL name, so that later cleanup can't find a
            // name already deleted.
            glDeleteTextures(1, &t->gpuHandle);
            t->gpuHandle = 0;
            s.textures.erase(t);
            return fallback();
        }
        // A texture kept as its file needs no pixels in memory once uploaded.
        if (!t->sourceFile.empty()) std::vector<uint8_t>().swap(t->pixels);
    }
    TexInfo& info = s.textures[t];
    // Still true only right after an upload, because gpuRevision is not updated until this block.
    if (t->gpuRevision != t->revision) {
        info.w = t->width;
        info.h = t->height;
        // These filters need no mipmaps, so the texture is complete even without a sampler bound
        // or mipmaps generated.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        t->gpuRevision = t->revision;
        // The upload wrote level 0 only; smaller levels from earlier contents are out of date.
        info.mips = false;
    }
    // Mipmaps are made at the first request for them and kept until the next upload, so textures
    // used only in 2D never pay for them.
    if (mips && !info.mips) {
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        glGenerateMipmap(GL_TEXTURE_2D);
        info.mips = true;
    }
    return t->gpuHandle;
}

void ReleaseTexture(Texture* t) {
    auto& s = S();
    auto it = s.textures.find(t);
    if (it == s.textures.end()) return;
    if (s.active && t->gpuHandle) glDeleteTextures(1, &t->gpuHandle);
    t->gpuHandle = 0;
    s.textures.erase(it);
}

// Returns the mesh's buffers, created on first use and refilled when its revision changes. The
// pointer stays valid until ReleaseMesh or DropAll, since growth of an unordered_map doesn't move
// its elements. A call that creates or uploads leaves the mesh's vertex array bound.
const MeshBuffers* MeshHandle(Mesh* m) {
    auto& s = S();
    if (!s.active || !m) return nullptr;
    auto [it, fresh] = s.meshes.try_emplace(m);
    MeshBuffers& b = it->second;
    if (fresh) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        // Twelve floats a vertex: position at 0, normal at 3, uv at 6 and color at 8. The packing
        // loop below must keep the same order.
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        m->gpuHandle = b.vao;
        m->gpuRevision = 0;
    }
    if (m->gpuRevision != m->revision) {
        const size_t n = m->vertices.size();
        std::vector<float> data(n * 12);
        // An attribute counts only if it has one value per vertex; otherwise every vertex gets the
        // default, such as an upward normal.
        const bool hasN = m->normals.size() == n, hasUV = m->uv.size() == n, hasC = m->colors.size() == n;
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * 12];
            const Vec3& p = m->vertices[i];
            const Vec3 nn = hasN ? m->normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = hasUV ? m->uv[i] : Vec2(0);
            const Color c = hasC ? m->colors[i] : Color();
            d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z;
            d[6] = uv.x, d[7] = uv.y, d[8] = c.r, d[9] = c.g, d[10] = c.b, d[11] = c.a;
        }
        // Indices must form whole triangles and stay below the vertex count, or the GPU would read
        // outside the buffer: with 3 vertices, index 3 is refused. One bad index rejects the whole
        // mesh.
        bool indicesOk = m->indices.size() % 3 == 0;
        for (uint32_t idx : m->indices)
            if (idx >= n) {
                indicesOk = false;
                break;
            }
        if (!indicesOk) Log::Error("Mesh " + m->path + " has bad triangle indices; not drawn");
        // Bound before the element buffer, whose binding would otherwise change another vertex
        // array.
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        if (indicesOk)
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(uint32_t)),
                         m->indices.data(), GL_STATIC_DRAW);
        else
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
        // A count of 0 tells the caller there is nothing to draw. The revision is recorded even
        // for bad indices, so the error is logged once per change and not on each call.
        b.indexCount = indicesOk ? static_cast<uint32_t>(m->indices.size()) : 0;
        m->gpuRevision = m->revision;
    }
    return &b;
}

// Does nothing for a mesh that was never given buffers.
void ReleaseMesh(Mesh* m) {
    auto& s = S();
    auto it = s.meshes.find(m);
    if (it == s.meshes.end()) return;
    if (s.active) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
    }
    m->gpuHandle = 0;
    s.meshes.erase(it);
}

GLuint Sampler2D(bool linear, bool repeat) {
    auto& s = S();
    if (!s.active) return 0;
    // The two flags form the index: linear with repeat is 1 + 2 = 3, nearest with clamping is 0.
    GLuint& slot = s.samplers2D[(linear ? 1 : 0) + (repeat ? 2 : 0)];
    if (!slot) {
        const GLint f = linear ? GL_LINEAR : GL_NEAREST;
        slot = MakeSampler(f, f, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    return slot;
}

// Both variants read mipmaps, so the texture must come from TextureName with mips set; without its
// smaller levels it would be incomplete.
GLuint Sampler3D(bool linear) {
    auto& s = S();
    if (!s.active) return 0;
    GLuint& slot = s.samplers3D[linear ? 1 : 0];
    if (!slot) {
        slot = linear ? MakeSampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT)
                      : MakeSampler(GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_REPEAT);
    }
    return slot;
}

namespace {
// Returns 0 after logging the driver's message, with the failed shader already deleted.
GLuint Compile(const char* name, GLenum kind, const std::string& src) {
    GLuint sh = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(sh, sizeof(log), nullptr, log);
        Log::Error(std::string("Shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log);
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}
} // namespace

GLuint BuildProgram(const char* name, const std::string& vs, const std::string& fs) {
    if (!Active()) return 0;
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = Compile(name, GL_VERTEX_SHADER, std::string(ShaderHeader()) + vs);
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, std::string(ShaderHeader()) + fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here and disappear with the program, so no later cleanup is
    // needed.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof(log), nullptr, log);
        Log::Error(std::string("Shader ") + name + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a name the linked program doesn't use; glUniform calls ignore that location.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Put in front of both stages because GLSL wants the version directive before any other code;
// sources passed to BuildProgram must not contain their own.
const char* ShaderHeader() { return "#version 330 core\nprecision highp float;\n"; }

} // namespace tv::gpu
