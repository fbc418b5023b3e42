/*
 * Render walks the World's RenderTarget components, takes a cached program from ProgramFor and a
 * cached texture from TargetFor, sets the uniforms and draws. Pictures for the screen are
 * collected on the way and blitted after the loop, once the caller's framebuffer is bound again.
 * The counter renders_ ties the two ends together: TargetFor stamps it on a target, and the end of
 * Render drops targets whose stamp is too old.
 */
#include "platform/backends/gles/MaterialPass.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderMaterial.h"
#include "platform/scene/World.h"

namespace eng::gles {

namespace {
// Frames a texture of a component that is gone is kept (a reload brings the same size back).
constexpr int64_t kKeepFrames = 240;
}  // namespace

MaterialPass::MaterialPass(ResourceStore store) : store_(std::move(store)) {}

// A failed build is stored as nullptr, so later frames find the entry and neither build nor log
// that path again.
ShaderMaterial* MaterialPass::ProgramFor(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it != programs_.end()) return it->second.get();
    auto program = ShaderMaterial::FromStore(store_, shader);
    if (!program->Ok()) {
        Log::Error("shader \"" + shader + "\": " + program->Error());
        program.reset();
    }
    return programs_.emplace(shader, std::move(program)).first->second.get();
}

MaterialPass::Target& MaterialPass::TargetFor(eng::RenderTarget& component) {
    Target& t = targets_[&component];
    if (t.owner.lock().get() != &component) {  // a new component at a reused address
        t.owner = component.weak_from_this();
        t.picture.reset();
    }
    // The size is compared after the cut to kMaxSize; with the component's own width, an oversized
    // target would never match and would get a new texture every frame.
    int w = std::min(component.width, eng::RenderTarget::kMaxSize);
    int h = std::min(component.height, eng::RenderTarget::kMaxSize);
    if (!t.picture || t.picture->Width() != w || t.picture->Height() != h)
        t.picture = std::make_unique<gles::RenderTarget>(w, h);
    t.lastUsed = renders_;
    return t;
}

int MaterialPass::Render(World& world, int width, int height) {
    ++renders_;
    int draws = 0;
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, width, height};
    // Saved because making a target binds framebuffer 0, and each program's Draw binds its own
    // target and viewport.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);

    Camera* camera = Camera::Main(world);
    const Mat4 invViewProj =
        camera ? glm::inverse(camera->ProjectionMatrix() * camera->ViewMatrix()) : Mat4(1);
    const float time = static_cast<float>(world.GetTime().time);

    std::vector<std::pair<eng::RenderTarget*, GLuint>> shown;
    for (eng::RenderTarget* component : world.FindObjectsOfType<eng::RenderTarget>()) {
        eng::ShaderMaterial* material = component->material.TryGet();
        if (!component->HasPicture() || !material || material->shader.empty()) continue;
        ShaderMaterial* program = ProgramFor(material->shader);
        if (!program) continue;
        Target& target = TargetFor(*component);
        if (!target.picture->Valid()) continue;

        for (const auto& p : material->Parameters()) {
            if (!program->Has(p.name)) continue;  // the shader may ignore what the game sets
            switch (p.kind) {
                case eng::ShaderMaterial::Parameter::Kind::Int:
                    program->SetInt(p.name, p.intValue);
                    break;
                case eng::ShaderMaterial::Parameter::Kind::Float:
                    program->SetFloat(p.name, p.floatValue);
                    break;
                case eng::ShaderMaterial::Parameter::Kind::Vec4Array:
                    program->SetVec4s(p.name, p.vectors.data(), p.vectors.size());
                    break;
            }
        }
        const float w = static_cast<float>(target.picture->Width());
        const float h = static_cast<float>(target.picture->Height());
        // These built-in values come after the material's parameters, so they win over a parameter
        // of the same name. The size is the picture's, after any cut: 256 x 128 gives uResolution
        // (256, 128, 1/256, 1/128).
        if (program->Has("uInvViewProj")) program->SetMat4("uInvViewProj", invViewProj);
        if (program->Has("uResolution")) {
            const Vec4 resolution(w, h, 1.0f / w, 1.0f / h);
            program->SetVec4s("uResolution", &resolution, 1);
        }
        if (program->Has("uTime")) program->SetFloat("uTime", time);
        program->Draw(*target.picture);
        ++draws;
        if (component->showOnScreen) shown.emplace_back(component, target.picture->Texture());
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (!shown.empty() && !blitter_) blitter_ = std::make_unique<TextureBlitter>();
    for (auto& [component, texture] : shown) {
        blitter_->Draw(texture, 0, 0, static_cast<float>(width), static_cast<float>(height), width,
                       height);
        ++draws;
    }

    // A target last drawn in render 10 survives render 250 (age 240) and goes in render 251. One
    // skipped for lack of a picture or material ages too, and TargetFor makes it anew when it
    // returns.
    for (auto it = targets_.begin(); it != targets_.end();)
        it = renders_ - it->second.lastUsed > kKeepFrames ? targets_.erase(it) : std::next(it);
    return draws;
}

}  // namespace eng::gles
