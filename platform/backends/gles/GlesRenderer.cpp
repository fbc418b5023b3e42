/*
 * Draws one frame of a World with OpenGL ES 3.0 in a fixed order: backdrop, opaque meshes, glass,
 * debug lines, shader materials, then the UI. The scene walk first sorts mesh instances and
 * particles into batches by mesh shape and transparency, and each batch is then drawn with
 * instancing. The UI walk fills one list of quads, cut into runs that share a sprite, and draws it
 * last. GL state such as the viewport carries over from one pass to the next, so the order of the
 * passes matters. Every draw is also counted for the parts of the picture it serves, and parts can
 * be left out. Construction, rendering and destruction all make GL calls and so need the context
 * current.
 */
#include "platform/backends/gles/GlesRenderer.h"

// Sections: shaders | small helpers | geometry cache | scene pass | particles | debug lines |
// UI pass
// (shader materials drawn into render targets: MaterialPass.h)

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/backends/gles/FontAtlas.h"
#include "platform/backends/gles/GlesCommon.h"
#include "platform/backends/gles/MaterialPass.h"
#include "platform/core/Log.h"
#include "platform/physics/DebugDraw.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiService.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace eng::gles {

namespace {

// --- shaders -----------------------------------------------------------------------------

const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iGloss;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vGloss;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vColor = iColor;
    vGloss = iGloss;
    gl_Position = uViewProj * w;
}
)";

// Soft, toy-like lighting: wrapped diffuse, a sky/ground ambient, a glossy highlight, and a
// rim that makes glass read as glass.
const char* kMeshFs = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uGlass;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = dot(n, l);
    float diffuse = clamp(ndl * 0.65 + 0.35, 0.0, 1.0);
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float shininess = mix(6.0, 110.0, vGloss);
    float specular = pow(max(dot(n, h), 0.0), shininess) * vGloss * smoothstep(-0.05, 0.2, ndl);
    float fres = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
    vec3 base = vColor.rgb;
    vec3 color = base * (ambient + uLightColor * diffuse * 0.72) + uLightColor * specular * 0.5
               + vec3(fres * 0.08);
    float alpha = vColor.a;
    if (uGlass > 0.5) {
        alpha = clamp(alpha * 0.8 + fres * 0.4 + specular * 0.9, 0.0, 1.0);
        color += vec3(specular * 0.6);
    }
    fragColor = vec4(color, alpha);
}
)";

// The three vertices are (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole viewport
// with no seam. They come from gl_VertexID alone, so the draw needs no vertex buffer. Over the
// visible part vUv runs from 0 to 1.
const char* kBackgroundVs = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

// A warm vertical gradient around the camera's background colour, a soft glow behind the
// board and faint diagonal candy stripes.
const char* kBackgroundFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform vec3 uColor;
uniform vec2 uScreen;
out vec4 fragColor;
void main() {
    vec3 top = mix(uColor, vec3(1.0, 0.98, 0.95), 0.35);
    vec3 bottom = uColor * vec3(0.95, 0.76, 0.72);
    vec3 c = mix(bottom, top, smoothstep(0.0, 1.0, vUv.y));
    vec2 d = (vUv - vec2(0.5, 0.62)) * vec2(uScreen.x / uScreen.y, 1.0);
    c += vec3(0.10, 0.08, 0.05) * (1.0 - smoothstep(0.0, 0.55, length(d)));
    float stripe = step(0.5, fract((gl_FragCoord.x + gl_FragCoord.y) / (uScreen.y * 0.06)));
    c *= mix(1.0, 1.025, stripe);
    fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space already, so there is no model matrix. The attributes match the
// layout of seven floats per vertex that Build sets on lineVao.
const char* kLineVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
const char* kLineFs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Builds each quad from a corner and two edge vectors in pixels, so rotated or skewed rectangles
// need no matrix here. Pixels count from the bottom left: on an 800 by 600 screen the point (400,
// 150) becomes (0, -0.5) in clip space. vLocal and vHalf stay in pixels, which lets the fragment
// shader measure corner radii and soft edges in pixels.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec2 iOrigin;
layout(location = 2) in vec2 iAxisX;
layout(location = 3) in vec2 iAxisY;
layout(location = 4) in vec4 iUv;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vCorner;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    vec2 p = iOrigin + iAxisX * aCorner.x + iAxisY * aCorner.y;
    vec2 size = vec2(length(iAxisX), length(iAxisY));
    vLocal = aCorner * size;
    vHalf = size * 0.5;
    vCorner = aCorner;
    vUv = mix(iUv.xy, iUv.zw, aCorner);
    vColor = iColor;
    vParams = iParams;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 rounded shape, 1 glyph, 2 sprite, 3 soft shadow of a rounded shape.
const char* kUiFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vCorner;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
float roundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 c = vColor;
    if (mode == 1) {
        c.a *= texture(uAtlas, vUv).r;
    } else if (mode == 2) {
        c *= texture(uSprite, vUv);
    } else {
        float inset = vParams.w;
        vec2 hb = max(vHalf - vec2(inset), vec2(0.5));
        float r = min(vParams.y, min(hb.x, hb.y));
        float d = roundBox(vLocal - vHalf, hb, r);
        if (mode == 3) {
            c.a *= 1.0 - smoothstep(-inset, inset, d);
        } else {
            c.a *= clamp(0.5 - d, 0.0, 1.0);
            if (r > 0.0) c.rgb *= mix(0.9, 1.08, vCorner.y);
        }
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// --- small helpers -----------------------------------------------------------------------

struct MeshInstance {
    // Four columns of the model matrix, in the order in which the shader rebuilds it from iM0 to
    // iM3.
    float model[16];
    float color[4];
    float gloss;
};
// GeometryFor writes the attribute offsets by hand, with the colour at float 16 and the gloss at
// float 20. Padding or a new field would shift them without any GL error, so the size is pinned
// here.
static_assert(sizeof(MeshInstance) == 21 * sizeof(float));

// One UI quad as the shader reads it, 18 floats or 72 bytes. The size table {2, 2, 2, 4, 4, 4} in
// Build and again in DrawUi mirrors the field order, so a change here has to be made in both. In
// params, index 0 is the mode, 1 the corner radius in pixels and 3 the inset used by soft shadows.
struct UiInstance {
    float origin[2], axisX[2], axisY[2];
    float uv[4];
    float color[4];
    float params[4];
};

// A unit quad with 8 segments, neither open nor glass, gives "quad|1.0000|1.0000|1.0000|8|0|0".
// Sizes that print the same to four decimals share one mesh. The kind has to stay in front with
// its bar, because DrawScene recognises quads by the prefix "quad|".
std::string KeyOf(const MeshKey& k, bool glass) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s|%.4f|%.4f|%.4f|%d|%d|%d", k.kind.c_str(), k.size.x, k.size.y,
                  k.size.z, k.segments, k.open ? 1 : 0, glass ? 1 : 0);
    return buf;
}

void Fill(MeshInstance& inst, const Mat4& m, const ColorRGBA& c, float gloss) {
    // The matrix is stored column by column, so its 16 floats can be copied as one block.
    std::memcpy(inst.model, &m[0][0], sizeof inst.model);
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
    // Clamping would let a NaN through to the shader, so a gloss that is not finite becomes 0.3
    // instead.
    inst.gloss = std::isfinite(gloss) ? std::clamp(gloss, 0.0f, 1.0f) : 0.3f;
}

// GL objects of one mesh shape. The instance buffer belongs to the geometry and not to a batch, so
// an opaque and a glass batch of the same shape take turns filling it.
struct Geometry {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
    // Counted in instances, not bytes.
    size_t instanceCapacity = 0;
};

}  // namespace

// Holds all GL objects and the working data of a frame. Members are initialised in the order they
// are declared, so `store` has to stay ahead of `materials`, which is built from it.
struct Renderer::Impl {
    ResourceStore store;
    std::string error;
    RenderStats stats;
    RenderParts leftOut;
    GLuint meshProgram = 0, backgroundProgram = 0, lineProgram = 0, uiProgram = 0;
    GLuint emptyVao = 0, lineVao = 0, lineVbo = 0, uiVao = 0, uiCornerVbo = 0, uiInstanceVbo = 0;
    GLuint whiteTexture = 0;
    std::unordered_map<std::string, Geometry> geometry;
    std::unique_ptr<FontAtlas> font;
    bool fontTried = false;
    std::map<std::string, GLuint> sprites;  // 0: failed to load
    ParticleTracker particles;
    MaterialPass materials{store};

    // Instances of one shape, either all opaque or all glass. `depth` is filled for glass alone
    // and then runs parallel to `inst`. `geo` points into the `geometry` map, whose elements do
    // not move when it grows, and Evict keeps a geometry for as long as some batch names its id.
    struct Batch {
        Geometry* geo = nullptr;
        std::string geometryId;
        int64_t lastUsed = 0;  // render count when it last drew
        bool glass = false;
        std::vector<MeshInstance> inst;
        std::vector<float> depth;
        RenderParts parts;  // whose instances it holds this frame
    };
    std::unordered_map<std::string, Batch> batches;  // kept between frames for their buffers
    std::vector<UiInstance> ui;
    // A stretch of neighbouring quads in `ui` that one draw call can cover because they use the
    // same sprite texture; 0 means none.
    struct UiRun {
        GLuint sprite;
        size_t first, count;
        RenderParts parts;
    };
    // CollectUi changes this on the way down the tree and restores it on the way up; Push reads
    // it.
    RenderPart uiPart = RenderPart::Ui;  // of the UI node being collected
    std::vector<UiRun> uiRuns;

    explicit Impl(ResourceStore s) : store(std::move(s)) {}

    /// Adds one draw call to each of `parts`.
    void CountDraw(RenderParts parts) {
        // A batch that holds both board and candy meshes adds one to each of them, so the counts
        // per part can add up to more than stats.drawCalls.
        for (size_t i = 0; i < kRenderPartCount; ++i)
            if (parts.Has(static_cast<RenderPart>(i))) stats.partDrawCalls[i]++;
    }

    // Gives -1 for a name the linked program does not use, and GL ignores a glUniform call on
    // location -1.
    GLint U(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

    // Creates the programs, the shared vertex arrays and the white texture. It stops at the first
    // program that fails, with the reason in `error`; the names not yet created stay 0, which the
    // destructor copes with.
    bool Build() {
        if (!(meshProgram = BuildProgram(kMeshVs, kMeshFs, error))) return false;
        if (!(backgroundProgram = BuildProgram(kBackgroundVs, kBackgroundFs, error))) return false;
        if (!(lineProgram = BuildProgram(kLineVs, kLineFs, error))) return false;
        if (!(uiProgram = BuildProgram(kUiVs, kUiFs, error))) return false;
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &lineVao);
        glGenBuffers(1, &lineVbo);
        glBindVertexArray(lineVao);
        // glVertexAttribPointer records whichever buffer is bound at that moment, so the bind has
        // to come before the attribute setup. DrawDebugLines later refills this same buffer.
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiCornerVbo);
        glGenBuffers(1, &uiInstanceVbo);
        glBindVertexArray(uiVao);
        // Corners in triangle strip order: bottom left, bottom right, top left, top right. This
        // attribute has no divisor, so it advances per vertex while the six below advance once per
        // quad.
        const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, uiCornerVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, uiInstanceVbo);
        const GLsizei stride = sizeof(UiInstance);
        const int sizes[6] = {2, 2, 2, 4, 4, 4};
        // Adds up the sizes of the fields already passed, which puts uv at byte 24, the colour at
        // 40 and the params at 56.
        size_t offset = 0;
        for (GLuint a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(a + 1);
            glVertexAttribPointer(a + 1, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
            glVertexAttribDivisor(a + 1, 1);
            offset += static_cast<size_t>(sizes[a]) * sizeof(float);
        }
        glBindVertexArray(0);

        // Stands in where there is no font atlas or no sprite, so both samplers have a texture to
        // read. White multiplies a colour by 1 and so leaves it as it is.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return true;
    }

    ~Impl() {
        // The maps hold bare GL names, which nothing frees by itself. Deleting the name 0 does
        // nothing, so this also works after a Build that stopped early.
        for (auto& [k, g] : geometry) {
            glDeleteVertexArrays(1, &g.vao);
            GLuint bufs[3] = {g.vbo, g.ibo, g.instances};
            glDeleteBuffers(3, bufs);
        }
        for (auto& [k, t] : sprites)
            if (t) glDeleteTextures(1, &t);
        font.reset();
        GLuint bufs[3] = {lineVbo, uiCornerVbo, uiInstanceVbo};
        glDeleteBuffers(3, bufs);
        GLuint vaos[3] = {emptyVao, lineVao, uiVao};
        glDeleteVertexArrays(3, vaos);
        if (whiteTexture) glDeleteTextures(1, &whiteTexture);
        for (GLuint p : {meshProgram, backgroundProgram, lineProgram, uiProgram})
            if (p) glDeleteProgram(p);
    }

    // --- geometry cache --------------------------------------------------------------------

    Geometry& GeometryFor(const MeshKey& key, const std::string& id) {
        // `id` has to be the key made with glass set to false, so that glass and opaque batches of
        // one shape find the same entry. The mesh is built and uploaded on the first request
        // alone.
        auto it = geometry.find(id);
        if (it != geometry.end()) return it->second;
        MeshGeometry mesh = BuildMesh(key);
        Geometry g;
        g.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glGenBuffers(1, &g.instances);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The index buffer binding is stored in the vertex array, so it is made while g.vao is
        // bound and must not be undone before the array is released.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        // From here on the attribute pointers refer to the instance buffer. Its storage is
        // allocated in DrawBatch, and a later glBufferData on the same name keeps these pointers
        // valid.
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const GLsizei stride = sizeof(MeshInstance);
        // A mat4 takes up four attribute slots, one per column, so the columns use locations 2 to
        // 5 at offsets of 0, 16, 32 and 48 bytes.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(2 + c);
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + c, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(16 * sizeof(float)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(20 * sizeof(float)));
        glVertexAttribDivisor(7, 1);
        glBindVertexArray(0);
        return geometry.emplace(id, g).first->second;
    }

    // The returned reference holds until Evict drops the batch, because a growing unordered_map
    // does not move its elements. Callers append to `inst`, which DrawScene has emptied before the
    // walk.
    Batch& BatchFor(const MeshKey& key, bool glass) {
        std::string id = KeyOf(key, glass);
        auto it = batches.find(id);
        if (it != batches.end()) return it->second;
        Batch b;
        // The batch id tells glass from opaque while the geometry id does not, so two batches can
        // share one mesh.
        b.geometryId = KeyOf(key, false);
        b.geo = &GeometryFor(key, b.geometryId);
        b.glass = glass;
        return batches.emplace(id, std::move(b)).first->second;
    }

    // Advanced once per completed Render, in Evict. DrawBatch stamps batches with the value from
    // before that step.
    int64_t renders = 0;

    /// Meshes whose size is animated would otherwise pile up one geometry per size: batches
    /// unused for a few seconds go, and geometry no batch draws goes with them.
    void Evict() {
        // Checks on every 120th render. A batch last drawn at count 100 survives the checks at 120
        // and 240, since 140 is not above 240, and goes at 360, where the gap is 260.
        if (++renders % 120 != 0) return;
        for (auto it = batches.begin(); it != batches.end();)
            it = renders - it->second.lastUsed > 240 ? batches.erase(it) : std::next(it);
        for (auto it = geometry.begin(); it != geometry.end();) {
            bool used = false;
            // Batches have been dropped by now, so a geometry whose last user has just gone is
            // freed in the same check. A glass and an opaque batch of one shape both keep it
            // alive.
            for (auto& [id, b] : batches) used = used || b.geometryId == it->first;
            if (used) {
                ++it;
                continue;
            }
            glDeleteVertexArrays(1, &it->second.vao);
            GLuint bufs[3] = {it->second.vbo, it->second.ibo, it->second.instances};
            glDeleteBuffers(3, bufs);
            it = geometry.erase(it);
        }
    }

    // Uploads the instances and draws them. `order` lists indices into b.inst in drawing order and
    // has to name each one once; nullptr keeps the order they were collected in. The caller sets
    // the program, uniforms, blending and depth state beforehand.
    void DrawBatch(Batch& b, const std::vector<size_t>* order) {
        if (b.inst.empty()) return;
        b.lastUsed = renders;
        Geometry& g = *b.geo;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const MeshInstance* data = b.inst.data();
        std::vector<MeshInstance> sorted;
        // Instances are drawn in buffer order, so blending far to near needs the data itself
        // rearranged. A copy is sorted, which leaves b.inst in step with b.depth.
        if (order) {
            sorted.reserve(order->size());
            for (size_t i : *order) sorted.push_back(b.inst[i]);
            data = sorted.data();
        }
        GLsizeiptr bytes = static_cast<GLsizeiptr>(b.inst.size() * sizeof(MeshInstance));
        // Grows to twice the need so that a slowly rising count does not reallocate each frame: 5
        // instances make room for 10, and 11 later make room for 22. Allocating discards the old
        // contents, which are overwritten just below anyway.
        if (b.inst.size() > g.instanceCapacity) {
            g.instanceCapacity = b.inst.size() * 2;
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(g.instanceCapacity * sizeof(MeshInstance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
        if (b.glass) {
            // Inner (far) walls first, then the near ones over them.
            glCullFace(GL_FRONT);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.inst.size()));
            // Also restores the culling of back faces that the next batch expects. Glass therefore
            // costs two draw calls per batch, while its instances are counted once.
            glCullFace(GL_BACK);
            stats.drawCalls++;
            CountDraw(b.parts);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.inst.size()));
        stats.drawCalls++;
        CountDraw(b.parts);
        stats.instances += static_cast<int>(b.inst.size());
    }

    // --- scene pass --------------------------------------------------------------------------

    /// The part of `node` whose parent is in `parent` (nullopt: a root). RenderParts.h says why.
    static RenderPart PartOf(const SceneNode& node, std::optional<RenderPart> parent) {
        const std::string& name = node.Name();
        // Needs a digit straight after the word, so "Piece3" matches and "Pieces" does not. This
        // test comes before the parent is looked at, so a piece counts as candy wherever it hangs
        // in the tree.
        if (name.size() > 5 && name.compare(0, 5, "Piece") == 0 && name[5] >= '0' && name[5] <= '9')
            return RenderPart::Candies;
        if (!parent)
            return name == "Customers" || name == "SpeechBalloon" ? RenderPart::Customers
                                                                  : RenderPart::Board;
        // Other nodes belong to whatever part their parent is in, so a whole subtree follows its
        // root until a piece starts a part of its own.
        return *parent;
    }

    // Walks the tree from parent to child, building world matrices on the way and adding each
    // enabled mesh to its batch. It makes no draw calls, though a new shape is uploaded through
    // BatchFor.
    void Collect(const SceneNode& node, const Mat4& parent, const Mat4& view,
                 std::optional<RenderPart> parentPart) {
        // Skips the children too, so an inactive node hides everything below it.
        if (!node.ActiveSelf()) return;
        const RenderPart part = PartOf(node, parentPart);
        Mat4 world = parent * node.LocalMatrix();
        const RenderPart meshPart =
            part == RenderPart::Board && node.Name() == "Glass" ? RenderPart::Glass : part;
        for (MeshRenderer* mr : node.GetComponents<MeshRenderer>()) {
            if (!mr->Enabled()) continue;
            // Skips this mesh but not the children, which may belong to a part that is still
            // drawn, such as candies on a board that is left out.
            if (leftOut.Has(meshPart)) continue;
            MeshKey key{mr->mesh, mr->size, mr->segments, mr->open};
            // An unknown mesh name is replaced before the key is made, so such meshes share the
            // ordinary box batch.
            if (!MeshRenderer::IsKnownMesh(key.kind)) key.kind = "box";
            // Alpha a hair below 1 still counts as opaque, which spares a nearly solid mesh the
            // sorting and the second draw.
            bool glass = mr->transparent || mr->color.a < 0.999f;
            Batch& b = BatchFor(key, glass);
            b.inst.emplace_back();
            b.parts.Add(meshPart);
            stats.partInstances[static_cast<size_t>(meshPart)]++;
            Fill(b.inst.back(), world, mr->color, mr->glossiness);
            // world[3] is the translation column, so glass is sorted by the node's origin and not
            // by its nearest surface.
            if (glass) b.depth.push_back((view * world[3]).z);
        }
        // Passes on `part` and not `meshPart`: children of a "Glass" node count as board unless
        // their own name says otherwise.
        for (auto& child : node.Children()) Collect(*child, world, view, part);
    }

    // `width` and `height` are the whole target; `area` is the rectangle that the camera's picture
    // fills. The viewport is left at `area` for the passes that follow.
    void DrawScene(World& world, int width, int height, const PixelRect& area) {
        Camera* cam = Camera::Main(world);
        ColorRGBA bg = cam ? cam->backgroundColor : ColorRGBA{0.19f, 0.30f, 0.47f, 1};

        glViewport(0, 0, width, height);
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClearDepthf(1);
        // glClear obeys the depth mask, so depth writes have to be on before the clear or old
        // depth values would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(backgroundProgram);
        glUniform3f(U(backgroundProgram, "uColor"), bg.r, bg.g, bg.b);
        glUniform2f(U(backgroundProgram, "uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        if (!leftOut.Has(RenderPart::Backdrop)) {
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats.drawCalls++;
            stats.partDrawCalls[static_cast<size_t>(RenderPart::Backdrop)]++;
            stats.partInstances[static_cast<size_t>(RenderPart::Backdrop)]++;
        }
        glViewport(area.x, area.y, area.width, area.height);  // the backdrop alone fills the sides
        // Without a camera the scene ends with the backdrop in its default colour, and Render
        // still goes on to the materials and the UI.
        if (!cam) return;

        const Mat4 view = cam->ViewMatrix();
        const Mat4 viewProj = cam->ProjectionMatrix() * view;
        // Has to run before Collect and AddParticles, which append. Clearing the vectors keeps
        // their memory, so a steady scene allocates little from frame to frame.
        for (auto& [id, b] : batches) {
            b.inst.clear();
            b.depth.clear();
            b.parts = {};
        }
        for (Scene* s : {&world.PersistentScene(), &world.ActiveScene()})
            for (auto& root : s->Roots()) Collect(*root, Mat4(1), view, std::nullopt);
        // Particles join the same batches as the meshes, so they have to be in place before the
        // opaque loop draws.
        AddParticles(world);

        // Used when the world has no directional light. The direction is the way the light
        // travels, and the shader negates it.
        Vec3 lightDir(0.3f, -0.8f, 0.5f);
        ColorRGBA lightColor{1, 1, 1, 1}, ambient{0.4f, 0.4f, 0.45f, 1};
        float intensity = 1;
        for (Light* l : world.FindObjectsOfType<Light>())
            if (l->type == "directional") {
                // The first directional light found wins and the rest are ignored. A negative
                // intensity becomes 0 and one that is not finite becomes 1.
                lightDir = l->Direction();
                lightColor = l->color;
                ambient = l->ambientColor;
                intensity = std::isfinite(l->intensity) ? std::max(0.0f, l->intensity) : 1.0f;
                break;
            }
        const Vec3 camPos = cam->Node().Position();

        glUseProgram(meshProgram);
        glUniformMatrix4fv(U(meshProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(U(meshProgram, "uLightDir"), lightDir.x, lightDir.y, lightDir.z);
        glUniform3f(U(meshProgram, "uLightColor"), lightColor.r * intensity,
                    lightColor.g * intensity, lightColor.b * intensity);
        glUniform3f(U(meshProgram, "uAmbient"), ambient.r, ambient.g, ambient.b);
        glUniform3f(U(meshProgram, "uCameraPos"), camPos.x, camPos.y, camPos.z);
        GLint glassU = U(meshProgram, "uGlass");

        // Opaque: depth on, back faces culled (the engine winds triangles clockwise).
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glUniform1f(glassU, 0);
        stats.meshBatches = 0;
        // Quads (confetti, backdrops) are seen from both sides.
        for (auto& [id, b] : batches) {
            if (b.glass || b.inst.empty()) continue;
            stats.meshBatches++;
            // rfind with position 0 tests the prefix alone. The bar in it keeps a longer kind that
            // merely starts with "quad" from matching.
            bool twoSided = id.rfind("quad|", 0) == 0;
            if (twoSided) glDisable(GL_CULL_FACE);
            DrawBatch(b, nullptr);
            if (twoSided) glEnable(GL_CULL_FACE);
        }

        // Glass: blended over what is behind, no depth writes, far to near.
        std::vector<std::pair<float, Batch*>> glassBatches;
        // Each batch is placed by the depth of its farthest instance. With depths {4, 9} in one
        // batch and {6} in another, the first is drawn whole before the second.
        for (auto& [id, b] : batches)
            if (b.glass && !b.inst.empty())
                glassBatches.push_back({*std::max_element(b.depth.begin(), b.depth.end()), &b});
        std::sort(glassBatches.begin(), glassBatches.end(),
                  [](auto& a, auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that a covered target stays covered: glass of alpha 0.5
        // over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Depth testing stays on, so opaque meshes still hide the glass behind them, but one pane
        // does not block another.
        glDepthMask(GL_FALSE);
        // Glass that stands on a surface (a jar's base on the shelf) must not flicker with it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the glass slightly towards the viewer in depth, so where it touches
        // a surface it passes the depth test consistently.
        glPolygonOffset(-1, -4);
        glUniform1f(glassU, 1);
        for (auto& glass : glassBatches) {
            auto* b = glass.second;  // a plain name: clang 14 cannot capture structured bindings
            stats.meshBatches++;
            std::vector<size_t> order(b->inst.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t x, size_t y) { return b->depth[x] > b->depth[y]; });
            DrawBatch(*b, &order);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        // Comes while the depth buffer is still in use, because some of the lines are tested
        // against the scene.
        DrawDebugLines(world, viewProj);
        glDisable(GL_DEPTH_TEST);
    }

    // --- particles ---------------------------------------------------------------------------

    void AddParticles(World& world) {
        std::vector<Particle> confetti, spheres;
        particles.Collect(world, confetti, spheres);  // followed even while left out
        if (leftOut.Has(RenderPart::CoinsParticles)) return;
        auto add = [&](const std::vector<Particle>& list, const char* kind) {
            // Returns before BatchFor, so an empty list creates no batch.
            if (list.empty()) return;
            // Every particle of a kind uses one mesh of size 1 and gets its real size from the
            // matrix. Putting the size into the key would make a geometry for each size. The batch
            // is not glass, so it is drawn in the opaque pass without blending.
            Batch& b = BatchFor(MeshKey{kind, {1, 1, 1}, 8, false}, false);
            b.parts.Add(RenderPart::CoinsParticles);
            stats.partInstances[static_cast<size_t>(RenderPart::CoinsParticles)] +=
                static_cast<int>(list.size());
            for (const Particle& p : list) {
                // The scale is multiplied on last and so acts first, then the rotation, then the
                // move. A piece of confetti of size 10 is 10 by 6 before it is turned.
                Mat4 m = glm::translate(Mat4(1), p.position) * glm::mat4_cast(p.rotation);
                // Paper is a little longer than wide.
                m = glm::scale(
                    m, std::string(kind) == "quad" ? Vec3(p.size, p.size * 0.6f, 1) : Vec3(p.size));
                b.inst.emplace_back();
                Fill(b.inst.back(), m, p.color, 0.35f);
            }
        };
        add(confetti, "quad");
        add(spheres, "sphere");
    }

    // --- debug lines -------------------------------------------------------------------------

    void DrawDebugLines([[maybe_unused]] World& world, [[maybe_unused]] const Mat4& viewProj) {
#ifndef NDEBUG
        // Compiled into debug builds alone; with NDEBUG defined the method is empty.
        DebugLines* lines = world.FindService<DebugLines>();
        if (!lines || lines->Live().empty()) return;
        glUseProgram(lineProgram);
        glUniformMatrix4fv(U(lineProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glDisable(GL_BLEND);
        // Lines hidden by the scene are drawn first, then the ones that show through everything.
        // Each group is a separate upload and draw because the depth state differs.
        for (bool depth : {true, false}) {
            std::vector<float> v;
            for (const DebugLine& l : lines->Live()) {
                if (l.depthTest != depth) continue;
                for (const Vec3& p : {l.from, l.to})
                    v.insert(v.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
            }
            if (v.empty()) continue;
            if (depth)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)),
                         v.data(), GL_STREAM_DRAW);
            // Seven floats make a vertex, so three lines give 42 floats and 6 vertices.
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 7));
            stats.drawCalls++;
        }
#endif
    }

    // --- UI pass -----------------------------------------------------------------------------

    GLuint Sprite(const std::string& path) {
        // Failures are cached as 0 as well, so a broken path is loaded and warned about once and
        // not every frame.
        auto it = sprites.find(path);
        if (it != sprites.end()) return it->second;
        GLuint tex = 0;
        auto asset = store.Load<BinaryAsset>(path, AssetKind::Image);
        int w = 0, h = 0, n = 0;
        // Asks for four channels whatever the file holds, so the size of a row below is always w *
        // 4 and `n` is not needed.
        stbi_uc* pixels =
            asset ? stbi_load_from_memory(asset->Bytes().data(),
                                          static_cast<int>(asset->Bytes().size()), &w, &h, &n, 4)
                  : nullptr;
        if (pixels) {
            // Rows from the top in the file; UV v = 0 is the bottom of the sprite.
            std::vector<stbi_uc> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            // Copies the rows in reverse: with three rows, rows 0, 1 and 2 of the texture come
            // from rows 2, 1 and 0 of the file.
            size_t row = static_cast<size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                            pixels + static_cast<size_t>(h - 1 - y) * row, row);
            stbi_image_free(pixels);
            // Leaves the new texture bound to the active unit. DrawUi therefore binds its own
            // textures after the walk that may call this.
            tex = MakeTexture2D(GL_RGBA8, w, h, GL_RGBA, flipped.data());
        } else {
            Log::Warning("UI sprite \"" + path + "\" could not be loaded; drawing its colour only");
        }
        sprites[path] = tex;
        return tex;
    }

    // Joins a quad to the last run only when the sprite matches, since the UI has to be drawn in
    // the order of the walk. Sprites A, A, none, A make three runs. Shapes, shadows and glyphs all
    // pass 0 and share runs, because the mode travels with each quad.
    void Push(GLuint sprite, const UiInstance& q) {
        if (uiRuns.empty() || uiRuns.back().sprite != sprite)
            uiRuns.push_back({sprite, ui.size(), 0, {}});
        ui.push_back(q);
        uiRuns.back().count++;
        uiRuns.back().parts.Add(uiPart);
        stats.partInstances[static_cast<size_t>(uiPart)]++;
    }

    // Turns a rectangle in node units into an origin and two edges in pixels; the shader derives
    // the fourth corner. With a scale of 2 and a move of (10, 20), the rectangle (0,0) to (50,30)
    // gets origin (10,20) and edges (100,0) and (0,60).
    static UiInstance Quad(const Mat4& m, Vec2 lo, Vec2 hi, ColorRGBA c, float mode) {
        Vec3 ll = m * Vec4(lo.x, lo.y, 0, 1), lr = m * Vec4(hi.x, lo.y, 0, 1),
             ul = m * Vec4(lo.x, hi.y, 0, 1);
        UiInstance q{};
        q.origin[0] = ll.x;
        q.origin[1] = ll.y;
        q.axisX[0] = lr.x - ll.x;
        q.axisX[1] = lr.y - ll.y;
        q.axisY[0] = ul.x - ll.x;
        q.axisY[1] = ul.y - ll.y;
        // The first uv pair is 0 from the initialiser, so the quad shows a whole sprite. AddText
        // overwrites all four values.
        q.uv[2] = q.uv[3] = 1;
        q.color[0] = c.r;
        q.color[1] = c.g;
        q.color[2] = c.b;
        q.color[3] = c.a;
        q.params[0] = mode;
        return q;
    }

    // Looked up again at the start of each DrawUi and meant for that pass alone.
    Button* pressed = nullptr;

    /// A button's image darkens while pressed and greys out when it takes no clicks.
    float ButtonTint(const SceneNode& node, const Image& img) const {
        Button* b = node.GetComponent<Button>();
        // Tints just the image the button names as its target; other images on the node keep their
        // colour.
        if (!b || b->targetGraphic.TryGet() != &img) return 1;
        // Tested first, so a button that takes no clicks looks grey even while it is held.
        if (!b->interactable) return 0.6f;
        return b == pressed ? 0.82f : 1.0f;
    }

    void AddImage(const Image& img, const UiRect& rect, const Mat4& m, float tint) {
        if (img.color.a <= 0) return;
        ColorRGBA colour{img.color.r * tint, img.color.g * tint, img.color.b * tint, img.color.a};
        Rect2D r = rect.Rect();
        // Length of the matrix's x axis, that is how many pixels one unit of this node covers.
        float pxPerUnit = glm::length(Vec3(m[0]));
        // A sprite that cannot be loaded gives 0 and falls through to the plain coloured shape
        // below.
        if (!img.sprite.empty()) {
            if (GLuint tex = Sprite(img.sprite)) {
                Push(tex, Quad(m, r.Min(), r.Max(), colour, 2));
                return;
            }
        }
        float radius =
            std::isfinite(img.cornerRadius) ? std::max(0.0f, img.cornerRadius) * pxPerUnit : 0.0f;
        if (radius > 0) {
            // A soft shadow below rounded panels and buttons lifts them off the board.
            const float soft = 9;  // pixels
            // Turns 9 pixels into node units, because Quad applies the matrix again: at 2 pixels
            // per unit the rectangle grows by 4.5 units on each side.
            float grow = soft / std::max(pxPerUnit, 1e-6f);
            Vec2 drop(0, -7 / std::max(pxPerUnit, 1e-6f));
            UiInstance s = Quad(m, r.Min() - Vec2(grow) + drop, r.Max() + Vec2(grow) + drop,
                                {0.25f, 0.12f, 0.05f, 0.28f * img.color.a}, 3);
            // The shader takes the inset of 9 off the grown quad and gets back the panel's own
            // size. The shadow then fades from 9 pixels inside that edge to 9 outside, with half
            // its strength on the edge itself.
            s.params[1] = radius + soft;
            s.params[3] = soft;
            Push(0, s);
        }
        UiInstance q = Quad(m, r.Min(), r.Max(), colour, 0);
        // The shader caps the radius at half the shorter side, so an oversized value gives a pill
        // shape.
        q.params[1] = radius;
        Push(0, q);
    }

    void AddText(const TextLabel& label, const UiRect& rect, const Mat4& m) {
        if (!font || label.text.empty() || label.color.a <= 0) return;
        float size =
            std::isfinite(label.fontSize) ? std::clamp(label.fontSize, 1.0f, 1000.0f) : 32.0f;
        // Glyph measures are in pixels of the packed size, so a font size of 26 scales them by
        // 0.5.
        float s = size / FontAtlas::kPackSize;
        // The descent is negative, so subtracting it adds to the height. Ascent 40, descent -10
        // and gap 2 at scale 0.5 give 26.
        float lineHeight = (font->Ascent() - font->Descent() + font->LineGap()) * s;
        // Split into lines of glyphs.
        std::vector<std::vector<const GlyphQuad*>> lines(1);
        for (uint32_t cp : FontAtlas::DecodeUtf8(label.text)) {
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            const GlyphQuad* g = font->Glyph(cp);
            // When the replacement glyph is missing too, the character is dropped and takes up no
            // width.
            if (!g) g = font->Glyph(0xFFFD);
            if (g) lines.back().push_back(g);
        }
        Rect2D r = rect.Rect();
        // Nine values in three rows of three, top row first and left to right: 5 gives column 2
        // and row 1, the right edge at middle height. A value out of range is centred.
        int align = static_cast<int>(label.alignment);
        if (align < 0 || align > 8) align = 4;
        int col = align % 3, row = align / 3;
        float blockHeight = lineHeight * static_cast<float>(lines.size());
        // Top edge of the text block, with y pointing up. In a rectangle 100 high that starts at
        // 0, a centred block of 40 starts at 70 and ends at 30.
        float top = row == 0   ? r.y + r.height
                    : row == 1 ? r.y + r.height / 2 + blockHeight / 2
                               : r.y + blockHeight;
        // Optical centring: cap height sits in the middle rather than ascent + descent.
        float baseline =
            top - font->Ascent() * s + (row == 1 ? (-font->Descent() * s) * 0.35f : 0.0f);
        float pxPerUnit = glm::length(Vec3(m[0]));
        for (auto& line : lines) {
            // Each line is measured for itself, so lines of different length align separately: a
            // line of 80 centred in 200 starts at 60.
            float width = 0;
            for (auto* g : line) width += g->advance * s;
            float pen = col == 0   ? r.x
                        : col == 1 ? r.x + (r.width - width) / 2
                                   : r.x + r.width - width;
            for (auto* g : line) {
                Vec2 lo(pen + g->x0 * s, baseline + g->y0 * s),
                    hi(pen + g->x1 * s, baseline + g->y1 * s);
                // A glyph with no area, such as a space, moves the pen but adds no quad.
                if (hi.x > lo.x && hi.y > lo.y) {
                    // A faint shadow keeps light text readable on light panels.
                    Vec2 drop(0, -2.0f / std::max(pxPerUnit, 1e-6f) * std::max(1.0f, size / 40));
                    // The drop is 2 pixels for sizes up to 40 and grows with the size from there,
                    // to 4 pixels at 80.
                    UiInstance sh = Quad(m, lo + drop, hi + drop,
                                         {0.2f, 0.1f, 0.05f, 0.22f * label.color.a}, 1);
                    UiInstance q = Quad(m, lo, hi, label.color, 1);
                    for (UiInstance* x : {&sh, &q}) {
                        x->uv[0] = g->u0;
                        x->uv[1] = g->v0;
                        x->uv[2] = g->u1;
                        x->uv[3] = g->v1;
                    }
                    // The shadow goes in first because later quads are drawn over earlier ones.
                    Push(0, sh);
                    Push(0, q);
                }
                pen += g->advance * s;
            }
            // Downwards, as y points up.
            baseline -= lineHeight;
        }
    }

    // Adds a node's own quads before its children's, so children appear on top of their parent and
    // later siblings on top of earlier ones.
    void CollectUi(const SceneNode& node, const Mat4& parent) {
        if (!node.ActiveSelf()) return;
        // Remembered so that the part set for a "Coins" subtree ends with it and does not spill
        // over to its siblings.
        const RenderPart outer = uiPart;
        if (node.Name() == "Coins") uiPart = RenderPart::CoinsParticles;
        Mat4 m = parent * node.LocalMatrix();
        if (leftOut.Has(uiPart)) {
            // Left out: nothing of it is drawn, but a part inside it may be.
        } else if (UiRect* rect = node.GetComponent<UiRect>()) {
            // Images come before labels, which puts a node's text on top of its background.
            for (Image* img : node.GetComponents<Image>())
                if (img->Enabled()) AddImage(*img, *rect, m, ButtonTint(node, *img));
            for (TextLabel* t : node.GetComponents<TextLabel>())
                if (t->Enabled()) AddText(*t, *rect, m);
        }
        for (auto& child : node.Children()) CollectUi(*child, m);
        uiPart = outer;
    }

    void DrawUi(World& world, int width, int height) {
        // One attempt per renderer: a missing font costs one load and one warning, not one per
        // frame.
        if (!fontTried) {
            fontTried = true;
            auto ttf = store.Load<BinaryAsset>("fonts/DejaVuSans", AssetKind::Font);
            if (ttf) font = std::make_unique<FontAtlas>(ttf->Bytes());
            if (!font || !font->Valid()) {
                // An atlas that failed is dropped, so elsewhere a `font` that is not null can be
                // used without asking Valid().
                font.reset();
                Log::Warning(
                    "UI font fonts/DejaVuSans.ttf is missing or broken; texts are not drawn");
            }
        }
        ui.clear();
        uiRuns.clear();
        UiService* service = world.FindService<UiService>();
        pressed = service ? service->PressedButton().TryGet() : nullptr;
        std::vector<Canvas*> canvases;
        // Canvases that are not root are left to CollectUi, which reaches them through the tree;
        // listing them here would draw them twice.
        for (Canvas* c : world.FindObjectsOfType<Canvas>())
            if (c->IsRootCanvas()) canvases.push_back(c);
        // Higher sortOrder is drawn later and so on top. The stable sort keeps canvases of equal
        // order as they were found, which prevents them from swapping places between frames.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
        for (Canvas* c : canvases) {
            // Runs before the walk reads the rectangles and matrices of this canvas.
            c->ApplyLayout();
            const SceneNode& n = c->Node();
            // CollectUi multiplies in the canvas's own local matrix, so it is given the parent's
            // world matrix and not the canvas's.
            Mat4 parent = n.Parent() ? n.Parent()->LocalToWorld() : Mat4(1);
            uiPart = RenderPart::Ui;
            CollectUi(n, parent);
        }
        if (ui.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        glUniform2f(U(uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(U(uiProgram, "uAtlas"), 0);
        glUniform1i(U(uiProgram, "uSprite"), 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, font ? font->Texture() : whiteTexture);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiInstanceVbo);
        // The quads of every canvas go up in one upload, and the runs below just pick ranges from
        // it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiInstance)),
                     ui.data(), GL_STREAM_DRAW);
        for (const UiRun& run : uiRuns) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, run.sprite ? run.sprite : whiteTexture);
            // Instanced attributes start at the run's first quad.
            const GLsizei stride = sizeof(UiInstance);
            const int sizes[6] = {2, 2, 2, 4, 4, 4};
            // The draw call cannot be given a first instance, so the pointers are moved instead. A
            // run that starts at quad 10 begins at byte 720 and reads its colours from 760. This
            // relies on uiInstanceVbo still being bound.
            size_t offset = run.first * sizeof(UiInstance);
            for (GLuint a = 0; a < 6; ++a) {
                glVertexAttribPointer(a + 1, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(offset));
                offset += static_cast<size_t>(sizes[a]) * sizeof(float);
            }
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
            stats.drawCalls++;
            CountDraw(run.parts);
            stats.instances += static_cast<int>(run.count);
        }
        // Makes unit 0 active again, so later texture binds do not land on the sprite unit.
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(0);
    }
};

// A failed build is logged and kept, not thrown; the object still exists and its Render draws
// nothing.
Renderer::Renderer(ResourceStore store) : impl_(std::make_unique<Impl>(std::move(store))) {
    if (!impl_->Build()) Log::Error("renderer: " + impl_->error);
}

Renderer::~Renderer() = default;

bool Renderer::Ok() const {
    // An empty message is the sign of success, so anything that writes to `error` turns rendering
    // off.
    return impl_->error.empty();
}
const std::string& Renderer::Error() const {
    return impl_->error;
}
void Renderer::LeaveOut(RenderParts parts) {
    // Replaces the earlier set rather than adding to it, and stays in force until the next call.
    impl_->leftOut = parts;
}

const RenderStats& Renderer::Stats() const {
    // Refers to the live counters, which the next Render resets; copy them to keep a frame's
    // numbers.
    return impl_->stats;
}

void Renderer::Observe(World& world) {
    impl_->particles.Observe(world);
}

void Renderer::Render(World& world, int width, int height) {
    Render(world, width, height, {0, 0, width, height});
}

void Renderer::Render(World& world, int width, int height, const PixelRect& area) {
    // Reset before the check, so a renderer that failed to build reports zeros.
    impl_->stats = {};
    if (!Ok()) return;
    // Zero or negative sizes become 1, because glViewport rejects negative ones and the shaders
    // divide by the screen size.
    PixelRect a{area.x, area.y, std::max(area.width, 1), std::max(area.height, 1)};
    impl_->DrawScene(world, std::max(width, 1), std::max(height, 1), a);
    // Shader materials (the slime demo's metaballs) over the scene, under the UI, in the play
    // area (the pass keeps the viewport the scene left).
    if (!impl_->leftOut.Has(RenderPart::Materials)) {
        const int calls = impl_->materials.Render(world, a.width, a.height);
        impl_->stats.drawCalls += calls;
        impl_->stats.partDrawCalls[static_cast<size_t>(RenderPart::Materials)] += calls;
    }
    // Gets the size of the area and not of the target. The viewport still sits on the area, so UI
    // pixel (0, 0) is the area's bottom left corner.
    impl_->DrawUi(world, a.width, a.height);
    glDisable(GL_BLEND);
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    // Comes last, once no pass needs this frame's batches any more.
    impl_->Evict();
}

}  // namespace eng::gles
