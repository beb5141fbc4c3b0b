/*
 * Draws a RenderFrame with OpenGL 3.3. Render first frees GPU copies of released meshes and
 * textures, uploads the instance records, fills the shadow map, draws the cameras into an
 * off-screen target, stretches that over the window and puts the UI on top. State owns the GL
 * objects; meshes and textures are uploaded on first use and again when their version changes. The
 * GL context must be current for construction, drawing, reading back and destruction. A failed
 * start leaves an error text, which turns Render and ReadPixels into no-ops.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// ---- shaders ----------------------------------------------------------------------------------

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowViewProjection;
uniform float uShadowBias;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vShadow;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorld = world.xyz;
    vNormal = n;
    vColor = iColor * aColor;
    vEmission = iEmission.rgb;
    // Pushed off the surface along its normal: no self-shadowing stripes.
    vShadow = uShadowViewProjection * vec4(world.xyz + n * uShadowBias, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Lit returns 1 for points outside the shadow map, so they count as unshadowed. Soft shadows
// average nine lookups: three blocked ones give about 0.67, which the strength then blends towards
// 1. Ambient is scaled from 0.7 on faces pointing down to 1.0 on faces pointing up. Fog is linear
// in distance: with a range of 15 to 80, a point 47.5 away keeps half its colour. Emission is
// added after lighting and before fog, so unlit surfaces glow and fade too.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vShadow;
uniform int uUnlit;
uniform int uHasLight;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform int uSoftShadows;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float z = p.z - 0.0008;
    if (uSoftShadows == 0) return texture(uShadowMap, vec3(p.xy, z));
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 1.5, z));
    return sum / 9.0;
}

void main() {
    vec3 base = vColor.rgb;
    vec3 c = base;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // A little more ambient from above than below reads as a room.
        vec3 light = uAmbient * (0.85 + 0.15 * n.y);
        if (uHasLight == 1) {
            float ndl = max(dot(n, -uLightDirection), 0.0);
            float lit = 1.0;
            if (uShadows == 1 && ndl > 0.0) lit = mix(1.0, Lit(), uShadowStrength);
            light += uLightColor * ndl * lit;
        }
        c = base * light;
    }
    c += vEmission;
    if (uFog == 1) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFogRange.y - d) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(uFogColor, c, f);
    }
    fragColor = vec4(c, 1.0);
}
)";

// The attribute locations match those of the mesh shader, so the vertex arrays set up in Upload
// serve both passes. Normals, colours and emission are left out, as depth needs only positions.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// The body is empty because the depth value is written by the fixed pipeline and the shadow target
// has no colour buffer.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole
// -1 to 1 square. The positions come from the id alone, so no vertex buffer is needed.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole viewport.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.35));
    fragColor = vec4(c, 1.0);
}
)";

// Maps window pixels to clip space: x = 600 in a window 800 wide becomes 0.5. Both have their
// origin at the bottom, so y needs no flip.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The lower limit on w keeps the two smoothstep edges apart where the field is flat, since equal
// edges give an undefined result. Plain shading multiplies by the texture, so a white one leaves
// the vertex colour unchanged.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uShading;
out vec4 fragColor;
void main() {
    if (uShading == 1) {
        // Glyph distance field: 0.5 is the outline; the edge is one screen pixel wide.
        float d = texture(uTexture, vUv).r;
        float w = clamp(fwidth(d) * 0.7, 0.01, 0.25);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    } else {
        fragColor = vColor * texture(uTexture, vUv);
    }
}
)";

// ---- helpers ---------------------------------------------------------------------------------

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // On failure the driver's log goes to error, cut to fit the buffer, and 0 is returned, which
    // no valid shader name uses.
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a linked program, or 0 with the reason in error. The failure paths release what was
// created up to that point, so the caller has nothing to clean up.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is just marked for deletion here and goes away with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Vertex layout in the buffer: eight floats and four colour bytes, 36 bytes in all. The offsets
// given to attributes 0 to 3 in Upload come from this struct, so a new field needs an attribute
// there and in the shader.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Per-instance record of 24 floats, 96 bytes, read as attributes 4 to 9: four matrix columns, then
// colour and emission. PointInstances and the mesh and depth shaders depend on this layout.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
};

// A vao of 0 marks an entry that has not been created yet; version is that of the mesh data last
// uploaded.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
};

struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
};

// Uniform locations of one program, looked up once.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, shadowViewProjection, shadowBias, unlit, hasLight, lightDirection, lightColor, ambient,
        shadows, softShadows, shadowStrength, shadowMap, cameraPosition, fog, fogColor, fogRange;
};

void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

} // namespace

// GL names start at 0, meaning not created. GL ignores deletion of name 0, so Destroy also works
// after an Init that stopped halfway.
struct GLRenderBackend::State {
    std::string error;
    std::string description;
    MeshProgram mesh;
    GLuint depthProgram = 0, skyProgram = 0, uiProgram = 0;
    GLint depthViewProjection = -1;
    GLint skyInverse = -1, skyCamera = -1, skySky = -1, skyHorizon = -1, skyGround = -1;
    GLint uiScreen = -1, uiTexture = -1, uiShading = -1;

    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    // Counted in bytes, not in records, as are the two UI capacities below.
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;

    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    GLuint shadowFbo = 0, shadowMap = 0;

    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVertexCapacity = 0, uiIndexCapacity = 0;
    GLuint white = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    // Filled by the release listeners and emptied at the start of Render, so a texture or mesh can
    // be destroyed between frames without making GL calls of its own.
    std::vector<uint64_t> releasedMeshes, releasedTextures;
    int meshListener = 0, textureListener = 0;

    int width = 0, height = 0; // of the last frame drawn
    bool drawn = false;
    // Set by DrawShadow before the cameras are drawn; DrawItems combines it with each batch's
    // receiveShadows flag.
    bool shadowsOn = false; // this frame has a shadow map
    std::vector<uint8_t> row;

    bool Init();
    void Destroy();
    void FreeReleased();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureOf(const Texture* texture);
    void EnsureSceneTarget(int w, int h);
    void UploadInstances(const RenderFrame& frame);
    void PointInstances(size_t first);
    void DrawItems(const std::vector<DrawItem>& items, uint32_t first, uint32_t count, size_t instanceBase,
                   bool depthOnly);
    void DrawShadow(const RenderFrame& frame);
    void DrawCamera(const RenderFrame& frame, const CameraView& view, size_t itemInstanceBase);
    void DrawUi(const RenderFrame& frame);
};

// Each failure path returns false with error filled in, and ok() relies on exactly that. The
// version check comes before the shaders, as their sources ask for GLSL 3.30.
bool GLRenderBackend::State::Init() {
    const int version = epoxy_gl_version();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    description = std::string("OpenGL ") + (versionText ? versionText : "?") + " (" + (renderer ? renderer : "?") + ")";
    // epoxy reports the version as major times ten plus minor, so 3.3 is 33.
    if (version < 33) {
        error = "OpenGL 3.3 is needed; the context offers " + description;
        return false;
    }
    // The four programs are linked before the result is checked; if several fail, error holds the
    // message of the last one.
    mesh.id = Link(kMeshVertex, kMeshFragment, error);
    depthProgram = Link(kDepthVertex, kDepthFragment, error);
    skyProgram = Link(kSkyVertex, kSkyFragment, error);
    uiProgram = Link(kUiVertex, kUiFragment, error);
    if (!mesh.id || !depthProgram || !skyProgram || !uiProgram) return false;

    // A uniform the linker removed gives -1, and GL ignores values set at location -1.
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    mesh.viewProjection = u(mesh.id, "uViewProjection");
    mesh.shadowViewProjection = u(mesh.id, "uShadowViewProjection");
    mesh.shadowBias = u(mesh.id, "uShadowBias");
    mesh.unlit = u(mesh.id, "uUnlit");
    mesh.hasLight = u(mesh.id, "uHasLight");
    mesh.lightDirection = u(mesh.id, "uLightDirection");
    mesh.lightColor = u(mesh.id, "uLightColor");
    mesh.ambient = u(mesh.id, "uAmbient");
    mesh.shadows = u(mesh.id, "uShadows");
    mesh.softShadows = u(mesh.id, "uSoftShadows");
    mesh.shadowStrength = u(mesh.id, "uShadowStrength");
    mesh.shadowMap = u(mesh.id, "uShadowMap");
    mesh.cameraPosition = u(mesh.id, "uCameraPosition");
    mesh.fog = u(mesh.id, "uFog");
    mesh.fogColor = u(mesh.id, "uFogColor");
    mesh.fogRange = u(mesh.id, "uFogRange");
    depthViewProjection = u(depthProgram, "uViewProjection");
    skyInverse = u(skyProgram, "uInverseViewProjection");
    skyCamera = u(skyProgram, "uCameraPosition");
    skySky = u(skyProgram, "uSky");
    skyHorizon = u(skyProgram, "uHorizon");
    skyGround = u(skyProgram, "uGround");
    uiScreen = u(uiProgram, "uScreen");
    uiTexture = u(uiProgram, "uTexture");
    uiShading = u(uiProgram, "uShading");

    // The core profile refuses to draw without a bound vertex array, so the sky triangle uses this
    // one, which has no attributes.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    // Shadow map with hardware comparison (filtered lookups are 2x2 percentage-closer already).
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, FrameShadow::kMapSize, FrameShadow::kMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this map through a sampler2DShadow, which needs comparison switched on;
    // otherwise its lookups are undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1, meaning lit, when the point's depth is less than or equal to the depth
    // stored by the nearest caster.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // With no colour attachment, draw and read buffers have to be none, or GL 3.3 treats the
    // framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map target is not usable";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Stands in for a missing or empty texture: sampling it gives 1 in each channel, so plain
    // colours go through the same shader path as textured ones.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The index buffer binding is stored in the vertex array, so DrawUi gets it back by binding
    // uiVao. The vertex buffer binding is not stored that way and has to be bound again before an
    // upload.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    instances.reserve(4096);
    meshes.reserve(256);
    textures.reserve(64);
    if (glGetError() != GL_NO_ERROR) {
        error = "OpenGL reported an error while starting";
        return false;
    }
    return true;
}

// Frees the cached meshes and textures first, then the fixed objects. The context they were
// created in must still be current.
void GLRenderBackend::State::Destroy() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    meshes.clear();
    textures.clear();
    const GLuint programs[] = {mesh.id, depthProgram, skyProgram, uiProgram};
    for (GLuint p : programs)
        if (p) glDeleteProgram(p);
    const GLuint buffers[] = {instanceBuffer, uiVbo, uiIbo};
    glDeleteBuffers(3, buffers);
    const GLuint vaos[] = {emptyVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    const GLuint tex[] = {sceneColor, shadowMap, white};
    glDeleteTextures(3, tex);
    glDeleteRenderbuffers(1, &sceneDepth);
    const GLuint fbos[] = {sceneFbo, shadowFbo};
    glDeleteFramebuffers(2, fbos);
}

// Ids released without ever having been uploaded are not in the maps and are skipped. Both lists
// are cleared afterwards, so an id is handled once.
void GLRenderBackend::State::FreeReleased() {
    for (uint64_t id : releasedMeshes)
        if (auto it = meshes.find(id); it != meshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes.erase(it);
        }
    releasedMeshes.clear();
    for (uint64_t id : releasedTextures)
        if (auto it = textures.find(id); it != textures.end()) {
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
        }
    releasedTextures.clear();
}

// Returns the GPU copy of a mesh, creating it on first use and refilling it when the version
// differs. The pointer refers to a map element, which stays in place when other meshes are added
// and is gone once FreeReleased erases it.
GpuMesh* GLRenderBackend::State::Upload(const Mesh& m) {
    GpuMesh& g = meshes[m.id()];
    if (g.vao && g.version == m.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<MeshVertex> vertices(m.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        const Vector3 p = m.vertices[i];
        // Normals, texture coordinates and colours may be shorter than the positions; the gaps are
        // filled with up, zero and white, so the shader gets a complete vertex.
        const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::up();
        const Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2::zero();
        const Color32 c = i < m.colors.size() ? m.colors[i] : Color32{255, 255, 255, 255};
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)),
                 m.triangles.data(), GL_STATIC_DRAW);
    auto attrib = [](GLuint index, GLint size, GLenum type, GLboolean norm, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, norm, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position));
    attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, color));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 4; i <= 9; ++i) {
        glEnableVertexAttribArray(i);
        // A divisor of 1 makes attributes 4 to 9 advance once per instance rather than once per
        // vertex. Their offsets are set for each batch by PointInstances.
        glVertexAttribDivisor(i, 1);
    }
    // Unbinding comes last, so that a later index buffer binding does not end up in this mesh's
    // vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.triangles.size());
    g.version = m.version();
    return &g;
}

// Finds or refreshes the GPU copy and returns its name. An upload leaves the texture bound on the
// active unit while a cache hit binds nothing, so the caller binds the result itself.
GLuint GLRenderBackend::State::TextureOf(const Texture* t) {
    if (!t || t->width() < 1 || t->height() < 1) return white;
    GpuTexture& g = textures[t->id()];
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. With GL's default alignment of 4, a single-channel row 5 pixels
    // wide would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->format() == Texture::Format::R8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->width(), t->height(), 0, GL_RED, GL_UNSIGNED_BYTE, t->pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
    // The filter is applied during an upload, so a change of linearFilter takes effect once the
    // version changes too.
    const GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t->version();
    return g.id;
}

// Keeps the off-screen target at the frame's scene size. The GL names are created once; a new size
// just replaces their storage, whose contents are then undefined until Render clears them.
void GLRenderBackend::State::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && w == sceneWidth && h == sceneHeight) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    // The size is recorded even after this error, so it is logged once per size change and not on
    // each frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("the off-screen 3D target of " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
    sceneWidth = w;
    sceneHeight = h;
}

// Puts the records of the whole frame into one buffer, camera items first and shadow casters
// behind them. DrawShadow therefore passes items.size() as its base: with 100 items, caster 5 is
// record 105.
void GLRenderBackend::State::UploadInstances(const RenderFrame& frame) {
    instances.clear();
    auto add = [&](const DrawItem& item) {
        Instance in;
        std::memcpy(in.model, item.model.m, sizeof in.model);
        in.color[0] = item.color.r;
        in.color[1] = item.color.g;
        in.color[2] = item.color.b;
        in.color[3] = item.color.a;
        in.emission[0] = item.emission.r;
        in.emission[1] = item.emission.g;
        in.emission[2] = item.emission.b;
        in.emission[3] = 1;
        instances.push_back(in);
    };
    for (const DrawItem& item : frame.items) add(item);
    for (const DrawItem& item : frame.casters) add(item);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        // Doubling keeps reallocations rare, and the max covers a jump of more than double. Room
        // for 100 records is 9600 bytes; needing 101 raises it to 19200.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// GL 3.3 has no base instance: the instance attributes are pointed at the batch's first record.
void GLRenderBackend::State::PointInstances(size_t first) {
    // The pointers are stored in the bound vertex array, so the mesh's own array must be bound
    // before this call. Batch start 3 gives a base of 288 bytes, and matrix column 2 lies 32 bytes
    // further on.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

// Draws the range as instanced batches, one for each run of equal keys. The list must be sorted by
// key, or equal items that lie apart cost extra draws. Instance records are in the same order as
// the items, so instanceBase + i finds the first record of a batch.
void GLRenderBackend::State::DrawItems(const std::vector<DrawItem>& items, uint32_t first, uint32_t count,
                                       size_t instanceBase, bool depthOnly) {
    uint32_t i = first;
    const uint32_t end = first + count;
    while (i < end) {
        uint32_t j = i + 1;
        while (j < end && items[j].batchKey == items[i].batchKey) ++j;
        // The first item speaks for the whole run: for camera items, equal keys mean the same mesh
        // and the same unlit, shadow and face settings. Caster keys hold the mesh alone, which is
        // enough for depth.
        const DrawItem& item = items[i];
        // Upload leaves no vertex array bound when it refills a mesh, so it has to come before the
        // bind below.
        GpuMesh* g = Upload(*item.mesh);
        if (!depthOnly) {
            glUniform1i(mesh.unlit, item.unlit ? 1 : 0);
            glUniform1i(mesh.shadows, item.receiveShadows && shadowsOn ? 1 : 0);
            // Back-face-only items cull their front faces. The choice is made for each batch, so
            // one batch's setting does not leak into the next.
            glCullFace(item.backFacesOnly ? GL_FRONT : GL_BACK);
        }
        glBindVertexArray(g->vao);
        PointInstances(instanceBase + i);
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        i = j;
    }
    glBindVertexArray(0);
}

void GLRenderBackend::State::DrawShadow(const RenderFrame& frame) {
    // Stored before the early return, so a frame without shadows also clears the flag left by the
    // previous one.
    shadowsOn = frame.shadow.enabled;
    if (!shadowsOn) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, FrameShadow::kMapSize, FrameShadow::kMapSize);
    // Scissoring and a closed depth mask would both limit the clear below, so they are reset
    // before it.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast, so single-sided planes and quads throw shadows too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that a lit
    // surface does not shadow itself.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, frame.shadow.viewProjection.m);
    DrawItems(frame.casters, frame.shadow.firstCaster, frame.shadow.casterCount, frame.items.size(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one camera into the scene target that Render has bound: clears its rectangle as its flags
// ask, sets the uniforms for the view, then draws its range of items. The scissor test is still on
// afterwards.
void GLRenderBackend::State::DrawCamera(const RenderFrame& frame, const CameraView& view, size_t itemInstanceBase) {
    const GLint x = static_cast<GLint>(view.viewport.x), y = static_cast<GLint>(view.viewport.y);
    // Adding 0.5 before the cast rounds to the nearest pixel, so 479.6 becomes 480, and the size
    // stays at least 1.
    const GLsizei w = std::max(1, static_cast<GLsizei>(view.viewport.width + 0.5f));
    const GLsizei h = std::max(1, static_cast<GLsizei>(view.viewport.height + 0.5f));
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, but the scissor does. Without it, a camera covering
    // part of the window would wipe what the earlier cameras drew.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
    case CameraClearFlags::SolidColor:
        glClearColor(view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Skybox: {
        glClear(GL_DEPTH_BUFFER_BIT);
        // With the depth test off, nothing is written to the depth buffer, so the sky lies behind
        // the geometry drawn next. Colour needs no clear, as the triangle covers the full
        // viewport.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(skyProgram);
        const Matrix4x4 inverse = view.viewProjection.inverse();
        glUniformMatrix4fv(skyInverse, 1, GL_FALSE, inverse.m);
        glUniform3f(skyCamera, view.position.x, view.position.y, view.position.z);
        SetColor3(skySky, frame.environment.sky);
        SetColor3(skyHorizon, frame.environment.horizon);
        SetColor3(skyGround, frame.environment.ground);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        break;
    }
    // Earlier colours stay while the depth starts afresh, so this camera's meshes land on top of
    // what is already there.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    // Comes after the clear, so a camera that sees no meshes still shows its background or sky.
    if (view.itemCount == 0) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise front faces, as authored in our left-handed world (the Z flip keeps screen winding).
    glFrontFace(GL_CW);
    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, view.viewProjection.m);
    glUniformMatrix4fv(mesh.shadowViewProjection, 1, GL_FALSE, frame.shadow.viewProjection.m);
    glUniform1f(mesh.shadowBias, frame.shadow.bias);
    glUniform1i(mesh.softShadows, frame.shadow.soft ? 1 : 0);
    glUniform1f(mesh.shadowStrength, frame.shadow.strength);
    glUniform1i(mesh.hasLight, frame.light.present ? 1 : 0);
    glUniform3f(mesh.lightDirection, frame.light.direction.x, frame.light.direction.y, frame.light.direction.z);
    SetColor3(mesh.lightColor, frame.light.color);
    SetColor3(mesh.ambient, frame.environment.ambient);
    glUniform3f(mesh.cameraPosition, view.position.x, view.position.y, view.position.z);
    glUniform1i(mesh.fog, frame.environment.fog ? 1 : 0);
    SetColor3(mesh.fogColor, frame.environment.fogColor);
    glUniform2f(mesh.fogRange, frame.environment.fogStart, frame.environment.fogEnd);
    // The map is bound even when shadows are off; DrawItems then sets the shadows uniform to 0 and
    // the shader skips the lookup.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(mesh.shadowMap, 0);
    DrawItems(frame.items, view.firstItem, view.itemCount, itemInstanceBase, false);
}

// Draws the UI into the framebuffer Render has bound, in window pixels. Commands are drawn in list
// order without a depth test, so later ones cover earlier ones.
void GLRenderBackend::State::DrawUi(const RenderFrame& frame) {
    const UiDrawList& ui = frame.ui;
    if (ui.commands.empty()) return;
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors, so that it adds up as coverage: 0.5 drawn over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uiScreen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(uiTexture, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const size_t vbytes = ui.vertices.size() * sizeof(UiVertex), ibytes = ui.indices.size() * sizeof(uint32_t);
    // The buffers grow as the instance buffer does and keep their size afterwards, so a steady UI
    // needs no new allocation.
    if (vbytes > uiVertexCapacity) {
        uiVertexCapacity = std::max(vbytes, uiVertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), ui.vertices.data());
    if (ibytes > uiIndexCapacity) {
        uiIndexCapacity = std::max(ibytes, uiIndexCapacity * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), ui.indices.data());
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& c : ui.commands) {
        if (c.indexCount == 0) continue;
        // The first use of a texture, or a changed version, triggers its upload at this point in
        // the middle of the pass.
        glBindTexture(GL_TEXTURE_2D, TextureOf(c.texture));
        glUniform1i(uiShading, c.shading == UiShading::Text ? 1 : 0);
        // GL takes a byte offset into the index buffer here: first index 6 means byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// ---- the backend -----------------------------------------------------------------------------

GLRenderBackend::GLRenderBackend() : s_(std::make_unique<State>()) {
    State* s = s_.get();
    if (!s->Init()) {
        Log::Error("OpenGL renderer: " + s->error);
        return;
    }
    // The listeners keep a raw pointer to State. It lives on the heap for as long as the backend
    // does, and the destructor removes both listeners before State goes. After a failed Init none
    // are added and the handles stay 0.
    s->meshListener = Mesh::AddReleaseListener([s](uint64_t id) { s->releasedMeshes.push_back(id); });
    s->textureListener = Texture::AddReleaseListener([s](uint64_t id) { s->releasedTextures.push_back(id); });
}

GLRenderBackend::~GLRenderBackend() {
    if (s_->meshListener) Mesh::RemoveReleaseListener(s_->meshListener);
    if (s_->textureListener) Texture::RemoveReleaseListener(s_->textureListener);
    // The listeners are gone by now, so no release can reach the lists while the GL objects are
    // being deleted.
    s_->Destroy();
}

bool GLRenderBackend::ok() const { return s_->error.empty(); }
const std::string& GLRenderBackend::error() const { return s_->error; }
const std::string& GLRenderBackend::description() const { return s_->description; }

// The order is fixed: releases are freed before the caches are used, and instance records are
// uploaded before the shadow and camera passes, which read the same buffer.
void GLRenderBackend::Render(const RenderFrame& frame) {
    State& s = *s_;
    if (!ok() || frame.width < 1 || frame.height < 1) return;
    s.FreeReleased();
    s.EnsureSceneTarget(frame.sceneWidth, frame.sceneHeight);
    s.UploadInstances(frame);

    s.DrawShadow(frame);

    // The shadow pass may have left its own framebuffer and viewport in place, so both are set
    // again for the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The whole target is cleared to black first, so parts that no camera covers do not keep the
    // previous frame.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& view : frame.cameras) s.DrawCamera(frame, view, 0);
    // The blit below obeys the scissor test too; left on, it would copy just the last camera's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);

    // The 3D view stretched over the window, then the UI at the window's own resolution.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.sceneWidth, frame.sceneHeight, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                      frame.sceneWidth == frame.width && frame.sceneHeight == frame.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.DrawUi(frame);

    // ReadPixels uses this size, so a screenshot matches the frame that was drawn even if the
    // window has changed since.
    s.width = frame.width;
    s.height = frame.height;
    s.drawn = true;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) Log::Error("OpenGL error " + std::to_string(e) + " while drawing");
}

// Reads the back buffer, so it has to run after Render and before the buffers are swapped, when
// their contents become undefined. Returns false while nothing has been drawn, leaving the outputs
// untouched.
bool GLRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = *s_;
    if (!ok() || !s.drawn) return false;
    width = s.width;
    height = s.height;
    const size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(stride * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows go bottom up; files go top down. The window has no meaningful alpha.
    s.row.resize(stride);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * stride;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(s.row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, s.row.data(), stride);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

} // namespace engine
