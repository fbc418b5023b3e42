/*
 * Runs a fragment shader over a whole target, and separately blits a texture into a pixel
 * rectangle. The ShaderMaterial constructor lists the program's active uniforms in uniforms_; the
 * setters only record values there, and Draw uploads the recorded ones just before drawing.
 * TextureBlitter has its own program and no stored uniforms. Neither uses vertex buffers: the
 * vertex shaders derive positions from gl_VertexID, and each class binds an empty vertex array for
 * its draw.
 */
#include "platform/backends/gles/ShaderMaterial.h"

#include <algorithm>

#include "platform/backends/gles/RenderTarget.h"
#include "platform/core/Log.h"

namespace eng::gles {

namespace {
// A triangle that covers the target; vUv runs 0..1 over the visible part.
const char* kFullscreenVs = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Vertices 0 to 3 are the corners (0,0), (1,0), (0,1) and (1,1), the order a triangle strip needs
// to cover the rectangle.
const char* kBlitVs = R"(#version 300 es
uniform vec4 uRect;  // x, y, w, h in clip space
out vec2 vUv;
void main() {
    vec2 c = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : 0.0, gl_VertexID >= 2 ? 1.0 : 0.0);
    vUv = c;
    gl_Position = vec4(uRect.xy + c * uRect.zw, 0.0, 1.0);
}
)";
const char* kBlitFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";
}  // namespace

ShaderMaterial::ShaderMaterial(const std::string& fragmentSource) {
    program_ = BuildProgram(kFullscreenVs, fragmentSource, error_);
    if (!program_) return;
    glGenVertexArrays(1, &vao_);
    GLint count = 0;
    glGetProgramiv(program_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL reports an array by its first element: "uLights[0]" is stored as "uLights", the name
        // callers use, while size keeps the array length.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0)
            n.resize(n.size() - 3);  // arrays
        // A slot starts unset, and Draw skips it until a setter runs, so the program keeps its own
        // initial value.
        uniforms_[n] = Slot{glGetUniformLocation(program_, n.c_str()), size, 0, false};
    }
}

std::unique_ptr<ShaderMaterial> ShaderMaterial::FromStore(const ResourceStore& store,
                                                          const std::string& path) {
    std::string why;
    auto asset = std::dynamic_pointer_cast<TextAsset>(store.Load(path, AssetKind::Shader, &why));
    auto m = std::make_unique<ShaderMaterial>(asset ? asset->Text() : std::string());
    // The load failure replaces whatever the build left in error_, so the caller learns that the
    // asset was the problem.
    if (!asset) m->error_ = "no shader \"" + path + "\"" + (why.empty() ? "" : ": " + why);
    return m;
}

ShaderMaterial::~ShaderMaterial() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// A miss is logged here, which is why MaterialPass asks Has first for names a shader may leave
// out.
ShaderMaterial::Slot* ShaderMaterial::Find(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) {
        Log::Warning("shader material has no uniform \"" + name + "\"");
        return nullptr;
    }
    return &it->second;
}

// Replaces the whole value, which suits int and Mat4; the vector setters write in place to keep
// their memory.
bool ShaderMaterial::Store(const std::string& name, Value v) {
    Slot* slot = Find(name);
    if (!slot) return false;
    slot->value = std::move(v);
    slot->set = true;
    return true;
}

bool ShaderMaterial::SetInt(const std::string& name, int v) {
    return Store(name, v);
}
// A single float is kept as a one-element vector, so Draw has one upload path for floats and float
// arrays.
bool ShaderMaterial::SetFloat(const std::string& name, float v) {
    Slot* slot = Find(name);
    if (!slot) return false;
    auto* stored = std::get_if<std::vector<float>>(&slot->value);
    if (!stored) stored = &slot->value.emplace<std::vector<float>>();
    stored->assign(1, v);
    slot->set = true;
    return true;
}
bool ShaderMaterial::SetFloats(const std::string& name, const std::vector<float>& v) {
    Slot* slot = Find(name);
    if (!slot) return false;
    auto* stored = std::get_if<std::vector<float>>(&slot->value);
    if (!stored) stored = &slot->value.emplace<std::vector<float>>();
    stored->assign(v.begin(), v.end());
    slot->set = true;
    return true;
}
bool ShaderMaterial::SetVec4s(const std::string& name, const std::vector<Vec4>& v) {
    return SetVec4s(name, v.data(), v.size());
}
bool ShaderMaterial::SetVec4s(const std::string& name, const Vec4* values, size_t count) {
    Slot* slot = Find(name);
    if (!slot) return false;
    // In place, so feeding the same array every frame reuses the stored one's memory.
    auto* stored = std::get_if<std::vector<Vec4>>(&slot->value);
    if (!stored) stored = &slot->value.emplace<std::vector<Vec4>>();
    stored->assign(values, values + count);
    slot->set = true;
    return true;
}
bool ShaderMaterial::SetMat4(const std::string& name, const Mat4& m) {
    return Store(name, m);
}

// Leaves the target bound and depth test, culling and blending off; MaterialPass restores only the
// framebuffer and viewport.
void ShaderMaterial::Draw(const RenderTarget& target) {
    if (!program_) return;
    target.Bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    for (auto& [name, slot] : uniforms_) {
        if (!slot.set) continue;
        if (auto* i = std::get_if<int>(&slot.value)) {
            glUniform1i(slot.location, *i);
        } else if (auto* f = std::get_if<std::vector<float>>(&slot.value)) {
            // The count is cut to the declared length: 12 floats for an array of 8 send 8. With 3,
            // only the first three elements change, and an empty vector sends nothing, so the
            // program keeps its earlier values.
            GLsizei n =
                static_cast<GLsizei>(std::min<size_t>(f->size(), static_cast<size_t>(slot.size)));
            if (n > 0) glUniform1fv(slot.location, n, f->data());
        } else if (auto* v = std::get_if<std::vector<Vec4>>(&slot.value)) {
            GLsizei n =
                static_cast<GLsizei>(std::min<size_t>(v->size(), static_cast<size_t>(slot.size)));
            if (n > 0) glUniform4fv(slot.location, n, &(*v)[0].x);
        } else if (auto* m = std::get_if<Mat4>(&slot.value)) {
            glUniformMatrix4fv(slot.location, 1, GL_FALSE, &(*m)[0][0]);
        }
    }
    glBindVertexArray(vao_);
    // The corners are (-1,-1), (3,-1) and (-1,3); clipping leaves the full square, with no
    // diagonal seam as two triangles would have.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

TextureBlitter::TextureBlitter() {
    std::string error;
    program_ = BuildProgram(kBlitVs, kBlitFs, error);
    if (!program_) Log::Error("texture blit: " + error);
    glGenVertexArrays(1, &vao_);
}

TextureBlitter::~TextureBlitter() {
    glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Draws into whatever framebuffer and viewport are current, so the caller must set them to match
// screenW and screenH.
void TextureBlitter::Draw(GLuint texture, float x, float y, float w, float h, int screenW,
                          int screenH) {
    if (!program_ || screenW <= 0 || screenH <= 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    // Pixels become clip space, where the screen spans -1 to 1: on 800 x 600, the rectangle (200,
    // 150, 400, 300) gives uRect (-0.5, -0.5, 1, 1).
    float sx = 2.0f / static_cast<float>(screenW), sy = 2.0f / static_cast<float>(screenH);
    glUniform4f(glGetUniformLocation(program_, "uRect"), x * sx - 1, y * sy - 1, w * sx, h * sy);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace eng::gles
