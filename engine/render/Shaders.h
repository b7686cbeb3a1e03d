/*
 * Holds the shader text for lit meshes, the shadow depth pass, sky and particles. The lit, sky and
 * particle fragment shaders call Grade without defining it, so kGradeGlsl has to stand ahead of
 * them in the compiled source; the flat and depth ones do without it. In the lit path the vertex
 * shader hands over world position, normal, UV, colour and shadow position, the fragment shader
 * adds up ambient, main light and the light array, then mixes in fog and grades last.
 */
#pragma once
// GLSL sources of the forward renderer (the version line is added by gpu::BuildProgram).

namespace tv::shaders {

// Has to equal MAX_LIGHTS in kLitFs, which repeats the 8 because a raw string cannot read a C++
// constant. The shader loops to uLightCount with no clamp of its own, so a count above 8 would
// index past the uniform arrays. Point and spot lights fade to zero at their range: at half the
// range x is 0.25, which leaves 0.75 * 0.75 / 3 = 0.1875 of the colour.
inline constexpr int kMaxLights = 8;

// The camera's colour grade and vignette, applied as each pixel is written.
inline const char* kGradeGlsl = R"(
uniform int uGrade;
uniform vec4 uGradeParams; // saturation, contrast, brightness, vignette
uniform vec3 uGradeTint;
uniform vec2 uScreenInv;   // 1 / back-buffer size
vec3 Grade(vec3 c) {
    if (uGrade == 0) return c;
    c *= uGradeParams.z * uGradeTint;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, uGradeParams.x);
    c = (c - 0.5) * uGradeParams.y + 0.5;
    vec2 d = gl_FragCoord.xy * uScreenInv - 0.5;
    float v = clamp(1.0 - dot(d, d) * 1.6, 0.0, 1.0);
    c *= mix(1.0, v * v * (3.0 - 2.0 * v), uGradeParams.w);
    return c;
}
)";

// A mat4 takes four attribute slots and a mat3 three, so the instance data fill 4 to 7, 8 to 10
// and 11, and the vertex arrays must be set up to match. The shadow lookup point is pushed along
// the normal by uShadowNormalBias to keep a surface from shadowing itself, while gl_Position uses
// the unmoved point. uUVST scales by xy before adding zw: with (2, 2, 0.5, 0) a u of 0.25 becomes
// 1.
inline const char* kLitVs = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
// Copies of one mesh drawn at once: each one's model matrix, normal matrix and tint.
layout(location=4) in mat4 aInstModel;
layout(location=8) in mat3 aInstNormal;
layout(location=11) in vec4 aInstTint;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUVST;
uniform mat4 uShadowMat;
uniform float uShadowNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    bool inst = uInstanced == 1;
    vec4 w = (inst ? aInstModel : uModel) * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = (inst ? aInstNormal : uNormalMat) * aNormal;
    vUV = aUV * uUVST.xy + uUVST.zw;
    vColor = inst ? aColor * aInstTint : aColor;
    vShadowPos = uShadowMat * vec4(w.xyz + normalize(vNormal) * uShadowNormalBias, 1.0);
    gl_Position = uViewProj * w;
}
)";

// QUALITY is defined in front: highlights only at 2, the softened shadow from 1 on.
inline const char* kLitFs = R"(
#define MAX_LIGHTS 8
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform int uTwoSided;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCamPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uMainDir;      // direction the main light travels
uniform vec3 uMainColor;    // colour x intensity, 0 without a main light
uniform int uShadowOn;
uniform int uShadowTaps;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];   // xyz position (or -direction for directional), w range
uniform vec4 uLightColor[MAX_LIGHTS]; // rgb colour x intensity, w kind: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[MAX_LIGHTS];   // xyz spot direction, w cos of the outer half-angle
uniform vec4 uFog;                    // start, end, enabled
uniform vec3 uFogColor;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadowPos;
out vec4 oColor;

float Shadow() {
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float s;
#if QUALITY >= 1
    if (uShadowTaps > 1) {
        vec2 o = uShadowTexel * 0.75;
        s = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z));
        s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z));
        s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z));
        s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
        s *= 0.25;
    } else {
        s = texture(uShadowMap, p);
    }
#else
    s = texture(uShadowMap, p);
#endif
    return mix(1.0, s, uShadowStrength);
}

vec3 Specular(vec3 N, vec3 L, vec3 V) {
    vec3 H = normalize(L + V);
    return vec3(pow(max(dot(N, H), 0.0), uShininess) * (uShininess + 8.0) * 0.0398);
}

void main() {
    vec4 base = uColor * vColor * texture(uTex, vec2(vUV.x, 1.0 - vUV.y));
    vec3 col;
    if (uUnlit == 1) {
        col = base.rgb + uEmission;
    } else {
        vec3 N = normalize(vNormal);
        if (uTwoSided == 1 && !gl_FrontFacing) N = -N;
        vec3 diffuse = mix(uAmbientGround, uAmbientSky, N.y * 0.5 + 0.5);
#if QUALITY >= 2
        vec3 V = normalize(uCamPos - vWorld);
        vec3 spec = vec3(0.0);
#endif
        vec3 L = -uMainDir;
        float ndl = dot(N, L);
        if (ndl > 0.0) {
            float sh = uShadowOn == 1 ? Shadow() : 1.0;
            diffuse += uMainColor * (ndl * sh);
#if QUALITY >= 2
            spec += uMainColor * Specular(N, L, V) * (sh * min(ndl * 4.0, 1.0));
#endif
        }
        for (int i = 0; i < uLightCount; ++i) {
            vec4 lc = uLightColor[i];
            vec3 c = lc.rgb;
            if (lc.w < 0.5) {
                L = uLightPos[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist2 = dot(d, d);
                float r = uLightPos[i].w;
                float x = dist2 / (r * r);
                if (x >= 1.0) continue;
                L = d * inversesqrt(max(dist2, 1e-8));
                float fall = (1.0 - x);
                c *= fall * fall / (1.0 + 8.0 * x);
                if (lc.w > 1.5) {
                    float cd = dot(-L, uLightDir[i].xyz);
                    float outer = uLightDir[i].w;
                    c *= smoothstep(outer, mix(outer, 1.0, 0.25), cd);
                }
            }
            ndl = dot(N, L);
            if (ndl <= 0.0) continue;
            diffuse += c * ndl;
#if QUALITY >= 2
            spec += c * Specular(N, L, V) * min(ndl * 4.0, 1.0);
#endif
        }
#if QUALITY >= 2
        col = base.rgb * diffuse + spec * uSpecular + uEmission;
#else
        col = base.rgb * diffuse + uEmission;
#endif
    }
    if (uFog.z > 0.5) {
        float d = length(uCamPos - vWorld);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        col = mix(uFogColor, col, f);
    }
    oColor = vec4(Grade(col), base.a);
}
)";

// The plainest lit shader: the cost floor benchmarks measure the lit one against.
inline const char* kFlatFs = R"(
uniform vec4 uColor;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = uColor * vColor; }
)";

// Position and instance matrix sit at the same locations as in kLitVs, so vertex arrays laid out
// for the lit shader fit here too. The model matrix has to be chosen the same way in both, or
// shadows would part from their meshes.
inline const char* kDepthVs = R"(
layout(location=0) in vec3 aPos;
layout(location=4) in mat4 aInstModel;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * (uInstanced == 1 ? aInstModel : uModel) * vec4(aPos, 1.0); }
)";

// The colour is a constant; the useful result is the depth the rasteriser derives from
// gl_Position.
inline const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// Full-screen triangle at the far plane; the view ray of each corner is interpolated.
inline const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// With a texture, v runs from 0 straight up to 1 straight down, and u goes once round the horizon.
// Without one, the square roots put most of the gradient near the horizon: y = 0.25 is already
// halfway to uTop. uSunDir points away from the sun, hence the minus; the glow starts at a cosine
// of 0.93 and the disc near 0.9994. Fog weight is (1 - |y|) to the eighth power, so it is full at
// the horizon and about 0.004 at y = 0.5.
inline const char* kSkyFs = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uUseTex;
uniform sampler2D uTex;
uniform vec3 uTint;
uniform vec4 uFog;
uniform vec3 uFogColor;
in vec3 vRay;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vRay);
    float y = dir.y;
    vec3 col;
    if (uUseTex == 1) {
        float u = atan(dir.x, dir.z) * 0.15915494 + 0.5;
        float v = acos(clamp(y, -1.0, 1.0)) * 0.31830989;
        col = texture(uTex, vec2(u, v)).rgb * uTint;
    } else if (y >= 0.0) {
        col = mix(uHorizon, uTop, sqrt(y));
    } else {
        col = mix(uHorizon, uGround, sqrt(sqrt(-y)));
    }
    float s = max(dot(dir, -uSunDir), 0.0);
    float glow = max(s - 0.93, 0.0) * 14.3;
    col += uSunColor * (glow * glow * glow * 0.25 + smoothstep(0.9994, 0.9998, s));
    if (uFog.z > 0.5) {
        float t = 1.0 - abs(y);
        t *= t;
        t *= t;
        col = mix(col, uFogColor, t * t);
    }
    oColor = vec4(Grade(col), 1.0);
}
)";

// There is no model matrix, so positions must arrive in world space. Locations 1 and 2 carry UV
// and colour here, not normal and UV as in kLitVs, so the two vertex layouts cannot be swapped.
inline const char* kParticleVs = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Grading works on the colour before blending and leaves alpha alone. V is used unflipped, unlike
// in kLitFs.
inline const char* kParticleFs = R"(
uniform sampler2D uTex;
in vec2 vUV;
in vec4 vColor;
out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    oColor = vec4(Grade(c.rgb), c.a);
}
)";

} // namespace tv::shaders
