#pragma once
// OpenGL 3.3 core access for the render module only. Nothing outside engine/render includes this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tv {
class Texture;
class Mesh;

namespace gpu {

// True while a GL context is current (window or offscreen). False in the null backend.
bool Active();
void SetActive(bool active);
// Forgets every uploaded resource (the context is gone; handles are meaningless now).
void DropAll();

// Uploads when needed and returns the GL texture name (0 without a context).
// `mips`: the 3-D passes want a mipmapped texture.
GLuint TextureName(Texture* t, bool mips);
void ReleaseTexture(Texture* t);

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    uint32_t indexCount = 0;
};
const MeshBuffers* MeshHandle(Mesh* m);
void ReleaseMesh(Mesh* m);

// Samplers: 2-D (filter and wrap from the texture) and 3-D (mipmapped, repeat).
GLuint Sampler2D(bool linear, bool repeat);
GLuint Sampler3D(bool linear);

GLuint BuildProgram(const char* name, const std::string& vs, const std::string& fs);
GLint Uniform(GLuint program, const char* name);

// Version line for shaders of this context.
const char* ShaderHeader();

// The GL driver keeps some allocations of its start-up and of its first draw until the process
// ends; they are not ours, so the leak checker does not count them.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
#else
    DriverAllocations() {}
    ~DriverAllocations() {}
#endif
};

} // namespace gpu
} // namespace tv
