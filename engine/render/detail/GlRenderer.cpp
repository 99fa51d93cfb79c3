/*
 * Draws a whole frame with OpenGL 3.3 shaders. Init builds the programs and shared buffers and
 * must succeed before Render. Render then draws the cameras in depth order into an off-screen
 * scene target or their own render texture, grades the scene into a second target, draws the UI
 * over it and leaves the result there for BlitToDefault or ReadPixels. Within a camera the order
 * is opaque meshes, outlines, sorted transparent draws, then reveals. GPU copies of meshes,
 * textures and render textures are made on first use, cached by asset address and refreshed when
 * the asset's version or generation changes. The camera matrices and the vertex scratch buffer are
 * shared state that the draw helpers read, so they hold good for one camera at a time.
 */
#include "engine/render/detail/GlRenderer.h"

#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GlFunctions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace engine::detail {

namespace {

// Tells SystemInfo what the driver reports: the GL version as a shader level and, where the
// NVX or ATI memory extensions exist, the dedicated video memory.
void ReportGraphicsFacts() {
    // The values start at zero because a failed glGetIntegerv leaves its output untouched, in
    // which case the level below comes out as 0.
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    const int version = major * 10 + minor;
    // The highest threshold reached wins. GL 4.4 gives version 44, which misses 45 but passes 43,
    // so the level is 45; GL 4.1 gives 40 and GL 3.3 gives 35.
    const int level = version >= 45 ? 50 : version >= 43 ? 45 : version >= 40 ? 40 : version >= 33 ? 35 : 0;
    int memoryMb = 0;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Core profiles list extensions one at a time through glGetStringi; the single space-separated
    // string is gone there.
    for (GLint i = 0; i < count; ++i) {
        const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext == nullptr)
            continue;
        const std::string name(ext);
        // Four slots are needed because the ATI query writes four integers, while the NVX one
        // writes a single value. Both report kilobytes, hence the division by 1024.
        GLint kb[4] = {0, 0, 0, 0};
        if (name == "GL_NVX_gpu_memory_info") {
            glGetIntegerv(0x9047, kb); // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
            // The NVX figure is stored whatever was found before, while the ATI one is taken only
            // while memoryMb is still 0. The dedicated size therefore wins in either extension
            // order.
            memoryMb = kb[0] / 1024;
        } else if (name == "GL_ATI_meminfo" && memoryMb == 0) {
            glGetIntegerv(0x87FC, kb); // TEXTURE_FREE_MEMORY_ATI (free memory: the best it tells)
            memoryMb = kb[0] / 1024;
        }
    }
    // Empties the GL error queue, so that an error raised by these queries is not later blamed on
    // an unrelated call.
    while (glGetError() != GL_NO_ERROR) {
    }
    SystemInfo::SetGraphicsFacts(memoryMb, level);
}

// Normals go through their own matrix, the inverse transpose that DrawMesh computes, because the
// model matrix would tilt them under uneven scale. vWorld is kept for the fog distance. The reveal
// program uses this vertex shader too, so a change to its inputs affects both.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    gl_Position = uMVP * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vColor = aColor;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
})";

// The order matters: tint and texture first, then light, then fog, so that distant surfaces fade
// to the plain fog colour, unlit by the sun. Fog grows linearly: with a range of 10 to 50, a point
// 30 away gives f = 0.5. The 1e-3 floor prevents a division by zero when start and end are equal.
// Alpha is touched by neither light nor fog.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamPos;
out vec4 oColor;
void main() {
    vec4 c = uColor * vColor;
    if (uUseTex == 1) c *= texture(uTex, vUv);
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uFog == 1) {
        float f = clamp((distance(vWorld, uCamPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    oColor = c;
})";

// The occlusion reveal: shows, in screen space, what the reveal camera drew into its texture, so
// the sphere becomes a window through whatever stands in front of it.
const char* kRevealFs = R"(#version 330 core
uniform vec4 uColor;
uniform sampler2D uReveal;
uniform vec4 uViewportRect;
out vec4 oColor;
void main() {
    vec2 uv = (gl_FragCoord.xy - uViewportRect.xy) / uViewportRect.zw;
    oColor = vec4(texture(uReveal, uv).rgb, uColor.a);
})";

// Pushes each vertex outwards along its projected normal by uWidth pixels, whatever its distance.
// Clip space spans 2 units over the viewport, and the factor clip.w cancels the later perspective
// divide. With a width of 3 on a 1920-pixel-wide viewport, a sideways normal moves by 6 / 1920 =
// 0.003125, which is 3 pixels. A normal pointing straight along the view has no screen direction
// and is left alone, since normalizing it would divide by zero.
const char* kOutlineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMVP;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uMVP * vec4(aPos, 1.0);
    vec2 n = (uMVP * vec4(aNormal, 0.0)).xy;
    if (dot(n, n) > 1e-12) clip.xy += normalize(n) * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
})";

// Takes no inputs from the vertex stage, so the outline comes out in one colour without light,
// texture or fog.
const char* kFlatFs = R"(#version 330 core
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; })";

// Positions arrive already in world space, so only the view-projection matrix is applied. The
// attribute slots differ from those of kMeshVs and match the layout Init records in dynVao.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uVP;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uVP * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
})";

const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform int uRound;
out vec4 oColor;
void main() {
    vec4 c = vColor * uColor;
    if (uUseTex == 1) c *= texture(uTex, vUv);
    else if (uRound == 1) c.a *= clamp((0.5 - length(vUv - vec2(0.5))) * 8.0, 0.0, 1.0);
    if (c.a <= 0.002) discard;
    oColor = c;
})";

// Makes one triangle that covers the screen out of gl_VertexID alone, so no vertex buffer is
// needed. Vertices 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence positions (-1,-1), (3,-1) and
// (-1,3). The visible part has vUv running from 0 to 1.
const char* kPostVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// With exposure, contrast, saturation and vignette intensity all 0 the colour passes through
// unchanged, which Render relies on when there is nothing to grade. Exposure is in stops, so 1
// doubles the light. Contrast 50 at exposure 0 turns 0.8 into 0.3 * 1.5 + 0.5 = 0.95. For the
// vignette, intensity 0.3 gives d.x = 0.45 at the side edge, so 1 - 0.2025 = 0.7975 is the base
// raised to the smoothness power.
const char* kPostFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec2 uVignette;
out vec4 oColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    // Contrast pivots on the exposed mid-grey, so a darkened frame keeps its shapes instead of
    // being pushed to black.
    float exposure = exp2(uExposure);
    c *= exposure;
    c = (c - 0.5 * exposure) * (1.0 + uContrast / 100.0) + 0.5 * exposure;
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(l), c, 1.0 + uSaturation / 100.0);
    vec2 d = abs(vUv - vec2(0.5)) * uVignette.x * 3.0;
    float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignette.y * 5.0);
    c *= v;
    oColor = vec4(clamp(c, 0.0, 1.0), 1.0);
})";

// Returns 0 on failure, which is not a valid shader name, and appends the driver's log to error
// instead of replacing it. Build can thus collect the messages of both stages. Logs are cut at the
// buffer size.
GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error += log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked program with a cache of its uniform locations. The cache belongs to the current id, so
// a program linked anew under this object would need an empty one.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end())
            return it->second;
        // A name that the linked program does not use yields -1, which is cached like any other
        // location. The glUniform calls ignore -1 silently, so a misspelt name shows no error.
        return locations[name] = glGetUniformLocation(id, name);
    }
    bool Build(const char* vs, const char* fs, std::string& error) {
        // Both stages are compiled before either result is tested, so one run reports the errors
        // of both.
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
        if (!v || !f)
            return false;
        id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        glLinkProgram(id);
        // The shaders are still attached, so GL only marks them for deletion and frees them
        // together with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        // After a failed link id keeps its value, and the destructor of Impl deletes the program.
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error += log;
        }
        return ok != 0;
    }
};

// GPU copy of a mesh. The map key is a bare address that a later mesh may reuse, so owner is what
// tells whether the copy still belongs to the mesh now living there. It is weak so that the cache
// does not keep assets alive.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    uint32_t version = ~0u;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<int, int>> ranges; // first index, count per sub-mesh
};

// GPU copy of a texture, with the same owner and version check as GpuMesh.
struct GpuTexture {
    std::weak_ptr<const Texture2D> owner;
    uint32_t version = ~0u;
    GLuint tex = 0;
};

// A framebuffer with its attachments. It serves render textures, found through owner and
// generation, and also the renderer's own scene and final targets, for which owner stays empty and
// only the size is compared.
struct GpuTarget {
    std::weak_ptr<const RenderTexture> owner;
    uint32_t generation = ~0u;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// The names are zeroed after deletion, so freeing the same target twice does nothing the second
// time. Width and height keep their old values.
void FreeTarget(GpuTarget& t) {
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.color)
        glDeleteTextures(1, &t.color);
    if (t.depth)
        glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.color = t.depth = 0;
}

// Replaces whatever the target held. The colour attachment is a texture because it is sampled
// later, by the final pass or by a material; the depth attachment is only used for testing, so a
// renderbuffer does.
void MakeTarget(GpuTarget& t, int w, int h, bool depth) {
    FreeTarget(t);
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. This texture has none and would count as
    // incomplete without an explicit filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
}

// GL_FALSE means no transposition, so the sixteen floats must already lie column by column, as GL
// expects.
void SetMat4(GLint loc, const Matrix4x4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}

// A draw put off until the opaque geometry of the camera is complete. distance is measured along
// the camera's forward axis, not as a straight line to the eye.
struct Transparent {
    float distance;
    int order;
    std::function<void()> draw;
};

} // namespace

// Holds the GL objects and the state of the camera being drawn. Render fills the per-camera fields
// before any helper runs, and the helpers read them without checks.
struct GlRenderer::Impl {
    Program mesh, reveal, outline, sprite, post;
    GLuint dynVao = 0, dynVbo = 0, emptyVao = 0, whiteTex = 0;
    GpuTarget scene, final;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    std::unordered_map<const RenderTexture*, GpuTarget> targets;
    // Vertices waiting for FlushSprites, 9 floats each. It is empty between draws: whoever pushes
    // must flush before another batch begins.
    std::vector<float> scratch;

    // Per camera
    Matrix4x4 view, proj, vp;
    Vector3 camPos, camRight, camUp;
    Vector2 viewportSize;
    Vector2 viewportOrigin;
    // Lets DrawReveal recognise the texture that is being drawn into at the moment.
    const GpuTarget* currentTarget = nullptr;
    // Reveal draws of the current camera, made after its scene.
    std::vector<std::function<void()>> pendingReveals;
    // World-space UI of the current camera.
    std::vector<WorldUiDraw> worldUi;

    // The GL context must still be current here. Deleting the name 0 is ignored by GL, so this
    // also works after an Init that stopped halfway.
    ~Impl() {
        for (auto& [k, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [k, t] : textures)
            glDeleteTextures(1, &t.tex);
        for (auto& [k, t] : targets)
            FreeTarget(t);
        FreeTarget(scene);
        FreeTarget(final);
        for (Program* p : {&mesh, &reveal, &outline, &sprite, &post})
            if (p->id)
                glDeleteProgram(p->id);
        glDeleteVertexArrays(1, &dynVao);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteBuffers(1, &dynVbo);
        glDeleteTextures(1, &whiteTex);
    }

    // Returns the GPU copy of the mesh, rebuilding it only if the mesh changed or the address now
    // belongs to another one. The mesh must not be null. The returned pointer stays valid while
    // other meshes are added, because unordered_map does not move its elements; it ends when Sweep
    // erases the entry.
    GpuMesh* Upload(const std::shared_ptr<Mesh>& m) {
        GpuMesh& g = meshes[m.get()];
        auto owner = g.owner.lock();
        // An expired owner locks to null and so cannot equal the live mesh, even if the new mesh
        // sits at the old address with the same version number.
        if (owner.get() == m.get() && g.version == m->version())
            return &g;
        // A stale entry keeps its GL names and only gets new contents.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.owner = m;
        g.version = m->version();
        const auto& v = m->vertices();
        std::vector<float> data;
        data.reserve(v.size() * 12);
        for (size_t i = 0; i < v.size(); ++i) {
            // Attribute arrays may be shorter than the vertex list. The gaps are filled with an up
            // normal, zero UV and white, which leaves the material colour unchanged in the shader.
            const Vector3 n = i < m->normals().size() ? m->normals()[i] : Vector3::Up();
            const Vector2 uv = i < m->uv().size() ? m->uv()[i] : Vector2();
            const Color c = i < m->colors().size() ? m->colors()[i] : Color::White();
            data.insert(data.end(), {v[i].x, v[i].y, v[i].z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        std::vector<uint32_t> indices;
        // One range is recorded for each sub-mesh, even an empty one, so that a slot number can
        // index this list directly.
        g.ranges.clear();
        for (const auto& sub : m->subMeshes()) {
            g.ranges.emplace_back(static_cast<int>(indices.size()), static_cast<int>(sub.size()));
            // Whole triangles only, and none naming a vertex that is not there.
            for (size_t i = 0; i + 2 < sub.size(); i += 3)
                if (std::max({sub[i], sub[i + 1], sub[i + 2]}) < static_cast<int>(v.size()) &&
                    std::min({sub[i], sub[i + 1], sub[i + 2]}) >= 0)
                    indices.insert(indices.end(),
                                   {static_cast<uint32_t>(sub[i]), static_cast<uint32_t>(sub[i + 1]),
                                    static_cast<uint32_t>(sub[i + 2])});
            // Replaces the provisional count by what was really kept. A sub-mesh of 7 valid
            // indices gives two triangles, so its count becomes 6 and the next range starts right
            // after them.
            g.ranges.back().second = static_cast<int>(indices.size()) - g.ranges.back().first;
        }
        // The vertex array must be bound first, because it records the element buffer binding and
        // the attribute setup that follow.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = 12 * sizeof(float);
        // Position, normal, UV and colour, counted in floats: 3 + 3 + 2 + 4 = 12, matching the
        // stride and the order in which data was filled. The index a is also the layout location
        // in kMeshVs.
        const int sizes[] = {3, 3, 2, 4}, offsets[] = {0, 3, 6, 8};
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(
                a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(offsets[a]) * sizeof(float)));
        }
        // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
        glBindVertexArray(0);
        return &g;
    }

    // Returns null for a missing render texture or one that is not created, and callers must test
    // for it. A new generation rebuilds the framebuffer, since size or depth may differ.
    GpuTarget* Target(const std::shared_ptr<RenderTexture>& rt) {
        if (!rt || !rt->IsCreated())
            return nullptr;
        GpuTarget& t = targets[rt.get()];
        if (t.owner.lock().get() != rt.get() || t.generation != rt->generation()) {
            MakeTarget(t, rt->width(), rt->height(), rt->depth() > 0);
            t.owner = rt;
            t.generation = rt->generation();
            // MakeTarget sets linear filtering, so point filtering has to be applied after it.
            if (rt->filterMode == RenderTexture::Filter::Point) {
                glBindTexture(GL_TEXTURE_2D, t.color);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            }
        }
        return &t;
    }

    // Resolves a material texture to a GL name, uploading it if needed. A render texture takes
    // precedence over an ordinary one. The result 0 means there is nothing to sample, and the draw
    // helpers then bind whiteTex.
    GLuint Texture(const MaterialTexture& mt) {
        if (mt.renderTexture) {
            GpuTarget* t = Target(mt.renderTexture);
            return t ? t->color : 0;
        }
        const auto& tex = mt.texture;
        if (!tex || tex->width() <= 0 || tex->height() <= 0)
            return 0;
        GpuTexture& g = textures[tex.get()];
        // Same test as in Upload: the pixels are sent again if the version moved on or the address
        // was reused.
        if (g.owner.lock().get() != tex.get() || g.version != tex->version()) {
            if (!g.tex)
                glGenTextures(1, &g.tex);
            g.owner = tex;
            g.version = tex->version();
            glBindTexture(GL_TEXTURE_2D, g.tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, tex->pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        return g.tex;
    }

    // Drops GPU copies whose asset died.
    void Sweep() {
        // erase returns the entry that follows, so the iterator advances only in the other branch.
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes.erase(it);
            } else
                ++it;
        for (auto it = textures.begin(); it != textures.end();)
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else
                ++it;
        for (auto it = targets.begin(); it != targets.end();) {
            auto owner = it->second.owner.lock();
            // A render texture that is still alive but no longer created gives up its GPU memory
            // too. Target makes it anew once it is created again.
            if (!owner || !owner->IsCreated()) {
                FreeTarget(it->second);
                it = targets.erase(it);
            } else
                ++it;
        }
    }

    // Draws one sub-mesh with one material. The renderer's property block for the slot is
    // consulted before the material's own texture, and tint multiplies the resolved colour, so an
    // alpha of 0.5 in tint halves the opacity. Depth, blend and cull state are left to the caller.
    // A slot without triangles draws nothing.
    void DrawMesh(const FrameData& frame, const Renderer& r, const std::shared_ptr<Mesh>& m,
                  const Matrix4x4& model, int slot, const Material& mat, const Light* light,
                  const Color& tint = Color::White()) {
        GpuMesh* g = Upload(m);
        if (slot >= static_cast<int>(g->ranges.size()) || g->ranges[static_cast<size_t>(slot)].second == 0)
            return;
        const MaterialPropertyBlock block = r.EffectiveBlock(slot);
        const int colorId = Shader::PropertyToID(mat.MainColorProperty());
        const Color base = block.Resolve(mat, colorId);
        const Color color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
        // A true result means the draw was queued or deliberately dropped, so the normal path must
        // not run as well.
        if (mat.shader() == "Reveal" && DrawReveal(*g, slot, block, mat, model, color))
            return;
        MaterialTexture tex = block.GetTexture(Shader::PropertyToID(mat.MainTextureProperty()));
        if (tex.empty())
            tex = mat.DrawTexture();
        const GLuint texId = Texture(tex);
        glUseProgram(mesh.id);
        SetMat4(mesh.Loc("uMVP"), vp * model);
        SetMat4(mesh.Loc("uModel"), model);
        // The inverse transpose keeps normals at right angles to the surface under uneven scale.
        // Below, the entries 3, 7 and 11 are skipped to cut the 4x4 matrix down to its 3x3 part.
        const Matrix4x4 nm = model.Inverse().Transpose();
        const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5],
                             nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        glUniformMatrix3fv(mesh.Loc("uNormalMat"), 1, GL_FALSE, n3);
        glUniform4f(mesh.Loc("uUvST"), tex.scale.x, tex.scale.y, tex.offset.x, tex.offset.y);
        glUniform4f(mesh.Loc("uColor"), color.r, color.g, color.b, color.a);
        glActiveTexture(GL_TEXTURE0);
        // A texture stays bound even if the shader will not sample it, so the sampler has
        // something complete behind it.
        glBindTexture(GL_TEXTURE_2D, texId ? texId : whiteTex);
        glUniform1i(mesh.Loc("uTex"), 0);
        glUniform1i(mesh.Loc("uUseTex"), texId ? 1 : 0);
        glUniform1i(mesh.Loc("uLit"), mat.IsLit() ? 1 : 0);
        const RenderSettings& s = *frame.settings;
        // Without a light the colour is black, so this direction adds nothing and lit materials
        // show ambient light only.
        Vector3 dir = Vector3(0.3f, -1.f, 0.4f).Normalized();
        Color lc = Color::Black();
        if (light) {
            // This is the direction the light travels; the shader negates it to get the direction
            // towards the light.
            dir = light->transform().forward();
            lc = light->color * light->intensity;
        }
        glUniform3f(mesh.Loc("uLightDir"), dir.x, dir.y, dir.z);
        glUniform3f(mesh.Loc("uLightColor"), lc.r, lc.g, lc.b);
        glUniform3f(mesh.Loc("uAmbient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
        glUniform1i(mesh.Loc("uFog"), s.fog ? 1 : 0);
        glUniform3f(mesh.Loc("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
        glUniform2f(mesh.Loc("uFogRange"), s.fogStartDistance, s.fogEndDistance);
        glUniform3f(mesh.Loc("uCamPos"), camPos.x, camPos.y, camPos.z);
        glBindVertexArray(g->vao);
        const auto [first, count] = g->ranges[static_cast<size_t>(slot)];
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    }

    // Draws with the reveal program when "_RevealTexture" (renderer override first, then the
    // material) names a texture that is not the target being drawn; false to draw normally.
    bool DrawReveal(const GpuMesh& g, int slot, const MaterialPropertyBlock& block, const Material& mat,
                    const Matrix4x4& model, const Color& color) {
        // Static, so the name is looked up once and not for every draw.
        static const int revealId = Shader::PropertyToID("_RevealTexture");
        MaterialTexture tex = block.GetTexture(revealId);
        if (tex.empty())
            tex = mat.GetTexture(revealId);
        if (tex.empty())
            return false;
        if (tex.renderTexture) {
            // Two cases leave here. A target that is not available returns false and the mesh is
            // drawn normally; the target being drawn right now returns true, so the mesh is left
            // out for this camera.
            const GpuTarget* t = Target(tex.renderTexture);
            if (t == nullptr || t == currentTarget)
                return t == currentTarget; // never sample the texture being drawn into
        }
        const GLuint texId = Texture(tex);
        if (!texId)
            return false;
        // Drawn after the scene without the depth test: the sphere sits at the player, behind the
        // occluder it lets the camera see through.
        const GpuMesh* mesh_ = &g;
        // The matrix, viewport and colour are captured by value, while the mesh is captured by
        // pointer. That pointer lasts long enough because the queue is emptied before the camera
        // ends, and Sweep runs only at the start of a frame.
        const Matrix4x4 mvp = vp * model;
        const Vector4 rect{viewportOrigin.x, viewportOrigin.y, viewportSize.x, viewportSize.y};
        pendingReveals.push_back([this, mesh_, slot, mvp, rect, color, texId] {
            glUseProgram(reveal.id);
            SetMat4(reveal.Loc("uMVP"), mvp);
            glUniform4f(reveal.Loc("uColor"), color.r, color.g, color.b, color.a);
            glUniform4f(reveal.Loc("uViewportRect"), rect.x, rect.y, rect.z, rect.w);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texId);
            glUniform1i(reveal.Loc("uReveal"), 0);
            glBindVertexArray(mesh_->vao);
            const auto [first, count] = mesh_->ranges[static_cast<size_t>(slot)];
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        });
        return true;
    }

    // Draws all sub-meshes in the outline colour. Render must have set front-face culling, so that
    // only the far side of the grown hull remains and the shape itself is not covered.
    void DrawOutline(const std::shared_ptr<Mesh>& m, const Matrix4x4& model, const Outline& o) {
        GpuMesh* g = Upload(m);
        glUseProgram(outline.id);
        SetMat4(outline.Loc("uMVP"), vp * model);
        glUniform2f(outline.Loc("uViewport"), viewportSize.x, viewportSize.y);
        glUniform1f(outline.Loc("uWidth"), o.width);
        glUniform4f(outline.Loc("uColor"), o.color.r, o.color.g, o.color.b, o.color.a);
        glBindVertexArray(g->vao);
        for (const auto& [first, count] : g->ranges)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    }

    // The 9 floats must match the stride and offsets that Init sets for dynVao, as well as the
    // divisor in FlushSprites.
    void PushVertex(Vector3 p, float u, float v, Color c) {
        scratch.insert(scratch.end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    }
    // Emits the triangles a-d-c and a-c-b. U runs from a to b and V from the a-b edge to the d-c
    // edge. Strips pass u0 and u1 so that a texture stretches over their whole length instead of
    // repeating on each segment.
    void PushQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color ca, Color cb, Color cc, Color cd,
                  float u0 = 0.f, float u1 = 1.f) {
        // a-b bottom edge, d-c top edge; clockwise as seen by the camera (culling is off here).
        PushVertex(a, u0, 0.f, ca);
        PushVertex(d, u0, 1.f, cd);
        PushVertex(c, u1, 1.f, cc);
        PushVertex(a, u0, 0.f, ca);
        PushVertex(c, u1, 1.f, cc);
        PushVertex(b, u1, 0.f, cb);
    }

    // Without a material the quads are drawn white and untextured, so their vertex colours decide
    // alone.
    void FlushSprites(const Material* mat, bool round) {
        FlushSprites(mat ? mat->color() : Color::White(), mat ? Texture(mat->DrawTexture()) : 0, round);
    }

    // Sends the gathered vertices as one draw and empties the buffer for the next user. An empty
    // buffer draws nothing. All vertices of a batch share one colour, texture and shape.
    void FlushSprites(const Color& c, GLuint tex, bool round) {
        if (scratch.empty())
            return;
        glUseProgram(sprite.id);
        SetMat4(sprite.Loc("uVP"), vp);
        glUniform4f(sprite.Loc("uColor"), c.r, c.g, c.b, c.a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
        glUniform1i(sprite.Loc("uTex"), 0);
        glUniform1i(sprite.Loc("uUseTex"), tex ? 1 : 0);
        glUniform1i(sprite.Loc("uRound"), round ? 1 : 0);
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        // Allocating the storage anew each time lets the driver keep the old contents for draws
        // still in flight, instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STREAM_DRAW);
        // Nine floats make a vertex, so one quad of 54 floats draws 6 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 9));
        scratch.clear();
    }

    // One world-space UI root, batch by batch, each inside its clip and the camera's viewport.
    void DrawWorldUi(const WorldUiDraw& ui) {
        for (const WorldUiDraw::Batch& b : ui.batches) {
            if (b.vertices.empty())
                continue;
            for (const WorldUiDraw::Vertex& v : b.vertices)
                PushVertex(v.position, v.uv.x, v.uv.y, v.color);
            if (b.clipped) {
                // Clip and viewport are intersected in the same pixel coordinates. A clip from 10
                // to 50 in a viewport from 0 to 30 leaves x0 = 10 and x1 = 30, so 20 pixels.
                // Without an overlap the width or height would be negative, which glScissor
                // rejects, hence the max with 0.
                const float x0 = std::max(b.clip.xMin(), viewportOrigin.x);
                const float y0 = std::max(b.clip.yMin(), viewportOrigin.y);
                const float x1 = std::min(b.clip.xMax(), viewportOrigin.x + viewportSize.x);
                const float y1 = std::min(b.clip.yMax(), viewportOrigin.y + viewportSize.y);
                glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
                          std::max(0, static_cast<GLint>(std::ceil(x1 - x0))),
                          std::max(0, static_cast<GLint>(std::ceil(y1 - y0))));
            }
            // A raw GL texture given by the batch wins over the texture asset. With neither, the
            // vertex colours show plainly.
            GLuint tex = b.glTexture;
            if (!tex && b.texture) {
                MaterialTexture mt;
                mt.texture = b.texture;
                tex = Texture(mt);
            }
            FlushSprites(Color::White(), tex, false);
            // Back to the camera's viewport, because the batches and transparent draws that follow
            // expect that scissor.
            if (b.clipped)
                glScissor(static_cast<GLint>(viewportOrigin.x), static_cast<GLint>(viewportOrigin.y),
                          static_cast<GLsizei>(viewportSize.x), static_cast<GLsizei>(viewportSize.y));
        }
    }

    // A camera-facing strip through `points` with per-point width and colour.
    void Strip(const std::vector<Vector3>& points, const std::function<float(size_t)>& width,
               const std::function<Color(size_t)>& color) {
        if (points.size() < 2)
            return;
        // The sideways direction at a point, perpendicular both to the strip and to the line
        // towards the camera. The strip direction spans the two neighbours, or one at the ends. If
        // the points coincide or the strip runs straight at the camera, the cross product vanishes
        // and camRight stands in.
        auto side = [&](size_t i) {
            const Vector3 a = points[i > 0 ? i - 1 : 0], b = points[std::min(i + 1, points.size() - 1)];
            Vector3 dir = b - a;
            Vector3 s = Vector3::Cross(dir, camPos - points[i]);
            return s.SqrMagnitude() > 1e-12f ? s.Normalized() : camRight;
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // The far edge of this quad uses the same side and width as the near edge of the next,
            // so neighbouring quads meet without gaps.
            const Vector3 s0 = side(i) * (width(i) * 0.5f), s1 = side(i + 1) * (width(i + 1) * 0.5f);
            // U depends on the point's index, not on length: four points get 0, 1/3, 2/3 and 1
            // however far apart they are.
            const float u0 = static_cast<float>(i) / static_cast<float>(points.size() - 1);
            const float u1 = static_cast<float>(i + 1) / static_cast<float>(points.size() - 1);
            PushQuad(points[i] - s0, points[i + 1] - s1, points[i + 1] + s1, points[i] + s0, color(i),
                     color(i + 1), color(i + 1), color(i), u0, u1);
        }
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the class, because unique_ptr needs the complete Impl to destroy it.
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Building stops at the first program that fails, with its log in
// error, and a false result means Render must not be called.
bool GlRenderer::Init(std::string& error) {
    Impl& d = *impl_;
    ReportGraphicsFacts();
    if (!d.mesh.Build(kMeshVs, kMeshFs, error) || !d.reveal.Build(kMeshVs, kRevealFs, error) ||
        !d.outline.Build(kOutlineVs, kFlatFs, error) || !d.sprite.Build(kSpriteVs, kSpriteFs, error) ||
        !d.post.Build(kPostVs, kPostFs, error))
        return false;
    glGenVertexArrays(1, &d.dynVao);
    glGenBuffers(1, &d.dynVbo);
    // dynVao remembers the buffer and this layout, so FlushSprites only has to refill the buffer.
    // The layout is position 3, UV 2 and colour 4 floats, hence the byte offsets 0, 12 and 20.
    glBindVertexArray(d.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.dynVbo);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    // The final pass reads no attributes, but a core profile still refuses to draw without a bound
    // vertex array.
    glGenVertexArrays(1, &d.emptyVao);
    glBindVertexArray(0);
    glGenTextures(1, &d.whiteTex);
    glBindTexture(GL_TEXTURE_2D, d.whiteTex);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Draws one frame and leaves it in the final target; nothing reaches the window until
// BlitToDefault. Changes GL state freely and ends with the default framebuffer bound.
void GlRenderer::Render(const FrameData& frame) {
    Impl& d = *impl_;
    // Done before any drawing, since the queued draws and the current target hold pointers into
    // these caches.
    d.Sweep();
    // A size of 0, as a minimised window may report, is raised to 1 so that the targets can still
    // be allocated.
    const int w = std::max(frame.width, 1), h = std::max(frame.height, 1);
    if (d.scene.width != w || d.scene.height != h) {
        MakeTarget(d.scene, w, h, true);
        MakeTarget(d.final, w, h, false);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.scene.fbo);
    // glClear obeys both the scissor box and the depth mask, so both are reset first for the clear
    // to reach the whole target.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The brightest directional light lights everything.
    const Light* light = nullptr;
    // Compares intensity only, not colour. On a tie the earlier light stays, and without a
    // directional light the pointer remains null, which DrawMesh accepts.
    for (const Light* l : frame.lights)
        if (l->type == LightType::Directional && (!light || l->intensity > light->intensity))
            light = l;

    // Sorted in a copy, so the caller's list keeps its order. Cameras of equal depth are drawn in
    // the order given.
    std::vector<Camera*> cameras = frame.cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Camera* postCamera = nullptr;
    for (Camera* cam : cameras) {
        // The beginCamera handlers may destroy the camera, so this reference is tested after the
        // event and before cam is used again.
        Ref<Camera> keep(cam);
        if (frame.beginCamera)
            frame.beginCamera->Raise(*cam);
        if (!keep || !cam->isActiveAndEnabled()) {
            // Skipped cameras still raise endCamera, so handlers can undo what they did in
            // beginCamera. Only a camera that no longer exists goes without it.
            if (keep && frame.endCamera)
                frame.endCamera->Raise(*cam);
            continue;
        }
        GpuTarget* target = cam->targetTexture ? d.Target(cam->targetTexture) : &d.scene;
        if (!target) {
            if (frame.endCamera)
                frame.endCamera->Raise(*cam);
            continue;
        }
        // Overwritten by each later screen camera, so the last one drawn decides the
        // post-processing. Cameras with their own texture are not graded.
        if (!cam->targetTexture)
            postCamera = cam;
        // Bound after the call to Target, which may itself create and bind a framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        const Rect pr = cam->pixelRect();
        const int vx = static_cast<int>(pr.x), vy = static_cast<int>(pr.y);
        // Adding 0.5 before truncating rounds to the nearest pixel: 639.6 becomes 640. At least
        // one pixel is kept, which also protects the divisions by the viewport size in the
        // shaders.
        const int vw = std::max(1, static_cast<int>(pr.width + 0.5f)),
                  vh = std::max(1, static_cast<int>(pr.height + 0.5f));
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        // The viewport alone does not limit glClear. The scissor box confines this camera's clear
        // to its own part of the target.
        glEnable(GL_SCISSOR_TEST);
        // With Depth the colours already there survive, so a camera can draw on top of earlier
        // ones. A flag outside these cases clears nothing at all.
        GLbitfield clear = 0;
        if (cam->clearFlags == CameraClearFlags::Skybox || cam->clearFlags == CameraClearFlags::SolidColor) {
            const Color bg = cam->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.f);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (cam->clearFlags == CameraClearFlags::Depth)
            clear |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        if (clear)
            glClear(clear);

        d.view = cam->worldToCameraMatrix();
        d.camPos = cam->transform().position();
        if (auto* shake = cam->GetComponent<CameraShake>()) {
            const Vector3 off = shake->CurrentOffset();
            // Moving the world by the opposite offset equals moving the camera by off, without
            // touching its transform. With off = (1,0,0), a point at x = 5 is seen as if at x = 4.
            // camPos moves along so that fog, sorting and strips agree with the picture.
            d.view = d.view * Matrix4x4::Translate(off * -1.f);
            d.camPos += off;
        }
        d.proj = cam->projectionMatrix();
        // Multiplied after the shake, so that drawing and the frustum below use the same view.
        d.vp = d.proj * d.view;
        d.camRight = cam->transform().right();
        d.camUp = cam->transform().up();
        d.viewportSize = {static_cast<float>(vw), static_cast<float>(vh)};
        d.viewportOrigin = {static_cast<float>(vx), static_cast<float>(vy)};
        d.currentTarget = target;
        const Frustum frustum(d.vp);
        const Vector3 camForward = cam->transform().forward();

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Clockwise triangles are the front faces here, the reverse of GL's default, so mesh data
        // must be wound that way.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        std::vector<Transparent> transparent;
        // Fetched anew for each camera, after beginCamera, so changes made by its handlers are
        // seen.
        const std::vector<Renderer*> renderers =
            frame.renderers ? frame.renderers() : std::vector<Renderer*>{};
        for (Renderer* r : renderers) {
            // One bit for each layer: layer 5 is tested against the mask value 32. The & 31 keeps
            // the shift within the 32 bits.
            if (!r->isActiveAndEnabled() || (cam->cullingMask & (1 << (r->gameObject().layer() & 31))) == 0)
                continue;
            std::shared_ptr<Mesh> m;
            if (auto* mr = dynamic_cast<MeshRenderer*>(r))
                m = mr->drawnMesh();
            else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r))
                m = sr->sharedMesh;
            // Renderers with a mesh are finished inside this block. Those without one go on to the
            // trail and line cases, and draw nothing if they are neither.
            if (m) {
                if (m->vertices().empty() || !frustum.Intersects(r->bounds()))
                    continue;
                const Matrix4x4 model = r->transform().localToWorldMatrix();
                const auto& mats = r->sharedMaterials();
                for (int slot = 0; slot < m->subMeshCount(); ++slot) {
                    // A slot within the list takes its own material, and a null entry there hides
                    // it. The default material is used only for slot 0 of a renderer with no
                    // materials. With 2 materials and 3 sub-meshes, the third is not drawn.
                    const Material* mat = slot < static_cast<int>(mats.size())
                                              ? mats[static_cast<size_t>(slot)].get()
                                          : mats.empty() && slot == 0 ? frame.defaultMaterial.get()
                                                                      : nullptr;
                    if (!mat)
                        continue;
                    if (mat->IsTransparent()) {
                        const float dist = Vector3::Dot(r->bounds().center - d.camPos, camForward);
                        // The queued draw shares ownership of the mesh and material. The renderer
                        // is held by plain pointer and has to live until the queue runs, later in
                        // this camera.
                        std::shared_ptr<Material> hold = slot < static_cast<int>(mats.size())
                                                             ? mats[static_cast<size_t>(slot)]
                                                             : frame.defaultMaterial;
                        transparent.push_back(
                            {dist, r->sortingOrder, [&d, &frame, r, m, model, slot, hold, light] {
                                 d.DrawMesh(frame, *r, m, model, slot, *hold, light);
                             }});
                    } else
                        d.DrawMesh(frame, *r, m, model, slot, *mat, light);
                }
                continue;
            }
            if (!frustum.Intersects(r->bounds()))
                continue;
            const float dist = Vector3::Dot(r->bounds().center - d.camPos, camForward);
            // Trails and lines go into the transparent queue whatever their material says. Their
            // points are gathered when the queued draw runs.
            if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
                transparent.push_back(
                    {dist, r->sortingOrder, [&d, trail] {
                         std::vector<Vector3> pts;
                         for (const auto& p : trail->points())
                             pts.push_back(p.position);
                         // The object's present position closes the strip, so the trail reaches
                         // the object itself.
                         pts.push_back(trail->transform().position());
                         const size_t n = pts.size();
                         // Runs backwards, because the newest point is last: with 5 points t is 1,
                         // 0.75, 0.5, 0.25 and 0. The start width and colour thus lie at the
                         // object and the end values at the tail.
                         auto t = [n](size_t i) {
                             return n > 1 ? 1.f - static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
                         };
                         d.Strip(
                             pts,
                             [&](size_t i) {
                                 return trail->startWidth + (trail->endWidth - trail->startWidth) * t(i);
                             },
                             [&](size_t i) { return Color::Lerp(trail->startColor, trail->endColor, t(i)); });
                         d.FlushSprites(trail->sharedMaterial().get(), false);
                     }});
            } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
                transparent.push_back(
                    {dist, r->sortingOrder, [&d, line] {
                         std::vector<Vector3> pts;
                         for (int i = 0; i < line->positionCount(); ++i)
                             pts.push_back(line->WorldPosition(i));
                         // Repeating the first point adds the closing segment. t reaches 1 on that
                         // repeated point, so the end width and colour meet the start values
                         // there.
                         if (line->loop && !pts.empty())
                             pts.push_back(pts.front());
                         const size_t n = pts.size();
                         // Unlike for trails, t rises with the index, so the first point gets the
                         // start width and colour.
                         auto t = [n](size_t i) {
                             return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.f;
                         };
                         d.Strip(
                             pts,
                             [&](size_t i) {
                                 return line->startWidth + (line->endWidth - line->startWidth) * t(i);
                             },
                             [&](size_t i) { return Color::Lerp(line->startColor, line->endColor, t(i)); });
                         d.FlushSprites(line->sharedMaterial().get(), false);
                     }});
            }
        }

        // Outlines: the hull grown along the normals, back faces only, behind the shape itself.
        glCullFace(GL_FRONT);
        // Runs after the opaque meshes and with depth writes still on, so outlines are hidden by
        // nearer opaque shapes and themselves hide transparent things behind them.
        for (const Outline* o : frame.outlines) {
            if (!o->isActiveAndEnabled() || o->width <= 0.f)
                continue;
            for (MeshRenderer* mr : o->gameObject().GetComponentsInChildren<MeshRenderer>()) {
                if (!mr->isActiveAndEnabled() ||
                    (cam->cullingMask & (1 << (mr->gameObject().layer() & 31))) == 0)
                    continue;
                auto m = mr->drawnMesh();
                if (m && !m->vertices().empty() && frustum.Intersects(mr->bounds()))
                    d.DrawOutline(m, mr->transform().localToWorldMatrix(), *o);
            }
        }
        glCullFace(GL_BACK);

        // Particles join the transparent pass.
        for (ParticleSystem* ps : frame.particles) {
            if (ps->particles().empty() || (cam->cullingMask & (1 << (ps->gameObject().layer() & 31))) == 0)
                continue;
            auto* psr = ps->GetComponent<ParticleSystemRenderer>();
            if (psr && !psr->isActiveAndEnabled())
                continue;
            // A system is sorted as a whole by the position of its transform, so its particles are
            // not sorted among themselves.
            const float dist = Vector3::Dot(ps->transform().position() - d.camPos, camForward);
            transparent.push_back(
                {dist, psr ? psr->sortingOrder : 0, [&d, &frame, ps, psr, light] {
                     std::shared_ptr<Material> mat = psr ? psr->sharedMaterial() : nullptr;
                     if (psr && psr->mesh) {
                         const Material& drawMat = mat ? *mat : *frame.defaultMaterial;
                         for (const Particle& p : ps->particles()) {
                             // Mesh particles share the rotation of the system and are scaled
                             // evenly by their size. Each one is a DrawMesh call of its own, for
                             // the first sub-mesh only.
                             const Matrix4x4 model = Matrix4x4::TRS(p.position, ps->transform().rotation(),
                                                                    Vector3::One() * p.size);
                             // Mesh particles take their colour (and fade) too.
                             Color tint = p.color;
                             // Fades linearly with age: at 1.5 of a lifetime of 2 the alpha is
                             // multiplied by 0.25.
                             if (ps->fadeOut)
                                 tint.a *= 1.f - p.age / p.lifetime;
                             d.DrawMesh(frame, *psr, psr->mesh, model, 0, drawMat, light, tint);
                         }
                         return;
                     }
                     for (const Particle& p : ps->particles()) {
                         Color c = p.color;
                         if (ps->fadeOut)
                             c.a *= 1.f - p.age / p.lifetime;
                         // Half the size along the camera's own axes, so that each quad faces the
                         // view squarely.
                         const Vector3 r = d.camRight * (p.size * 0.5f), u = d.camUp * (p.size * 0.5f);
                         d.PushQuad(p.position - r - u, p.position + r - u, p.position + r + u,
                                    p.position - r + u, c, c, c, c);
                     }
                     // All billboards of the system go out in one draw. They become soft discs
                     // when there is no material or it has no main texture.
                     d.FlushSprites(mat.get(), !mat || !mat->mainTexture());
                 }});
        }

        // World-space UI joins it too, each canvas or label as one piece.
        d.worldUi.clear();
        if (frame.worldUi)
            frame.worldUi(*cam, d.worldUi);
        // The queued draws keep references into worldUi. That holds because the list is complete
        // before this loop and is not touched again until the queue has run.
        for (const WorldUiDraw& ui : d.worldUi)
            transparent.push_back({Vector3::Dot(ui.pivot - d.camPos, camForward), ui.sortingOrder,
                                   [&d, &ui] { d.DrawWorldUi(ui); }});

        // sortingOrder outranks distance: order 0 at 2 units is drawn before order 1 at 50 units.
        // Within one order the farthest comes first, as blending requires. Full ties keep the
        // order of queueing: renderers, particles, UI.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Transparent& a, const Transparent& b) {
                             return a.order != b.order ? a.order < b.order : a.distance > b.distance;
                         });
        glEnable(GL_BLEND);
        // Alpha gets its own factors so that coverage adds up properly. Alpha 0.5 over an opaque
        // pixel gives 0.5 + 1 * 0.5 = 1, while the colour factors would give 0.75 and leave a hole
        // in a render texture.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent draws are still tested against opaque depth but write none, so one does not
        // cut away another drawn after it.
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent) {
            // Quads and strips may turn either side towards the camera, so both are drawn.
            glDisable(GL_CULL_FACE);
            t.draw();
        }
        // Depth writes must be on again before the next camera clears, since glClear respects the
        // mask.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // Reveals may have been queued by the opaque or the transparent pass. The queue is emptied
        // here because its draws carry this camera's matrices and viewport.
        if (!d.pendingReveals.empty()) {
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            for (const auto& draw : d.pendingReveals)
                draw();
            d.pendingReveals.clear();
            glEnable(GL_DEPTH_TEST);
        }
        // Off before the final pass and the UI, which cover the whole target and would otherwise
        // be cut to this camera's viewport.
        glDisable(GL_SCISSOR_TEST);
        if (frame.endCamera)
            frame.endCamera->Raise(*cam);
    }

    // Final pass: post-processing of the last screen camera (identity when it has none).
    PostProcessValues values;
    if (postCamera)
        values = PostProcessValues::Evaluate(*postCamera, frame.volumes);
    // Reads the scene and writes to a second target, since a texture must not be sampled while it
    // is being drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, d.final.fbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(d.post.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.scene.color);
    glUniform1i(d.post.Loc("uScene"), 0);
    glUniform1f(d.post.Loc("uExposure"), values.active ? values.postExposure : 0.f);
    glUniform1f(d.post.Loc("uContrast"), values.active ? values.contrast : 0.f);
    glUniform1f(d.post.Loc("uSaturation"), values.active ? values.saturation : 0.f);
    // The smoothness 0.2 becomes an exponent of 1 in the shader, and with zero intensity the base
    // is 1 as well, so nothing darkens.
    glUniform2f(d.post.Loc("uVignette"), values.active ? values.vignetteIntensity : 0.f,
                values.active ? values.vignetteSmoothness : 0.2f);
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);

    // Drawn into the final target after grading, so the screen UI keeps its own colours. Depth
    // test, culling and blending are off at this point and no vertex array is bound, so the
    // callback must set the state it needs.
    if (frame.ui)
        frame.ui(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the finished frame to the window, stretching it if the sizes differ. Does nothing until
// Render has made the final target.
void GlRenderer::BlitToDefault(int windowWidth, int windowHeight) {
    Impl& d = *impl_;
    if (!d.final.fbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, d.final.width, d.final.height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the last finished frame, UI included, into tightly packed RGBA rows. Returns false and
// leaves the outputs alone if nothing has been rendered yet. The read waits for the GPU, so it is
// costly in every frame.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Impl& d = *impl_;
    if (!d.final.fbo)
        return false;
    width = d.final.width;
    height = d.final.height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, d.final.fbo);
    // No padding at the ends of rows, so each one is exactly width * 4 bytes, as the copy below
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images top to bottom.
    rgba.resize(raw.size());
    // Output row y comes from row height - 1 - y: with a height of 3, rows 0, 1 and 2 are taken
    // from 2, 1 and 0.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
    return true;
}

} // namespace engine::detail
