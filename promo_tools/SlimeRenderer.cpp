/*
 * Gathers the circles of the scene's slimes into flat arrays and passes them to a metaball
 * material. Start fixes the sphere list, radii and colours, then subscribes UpdateSpheres, which
 * refreshes only the positions. Index i means the same sphere in _spheres, _colors and
 * _sphereDatas, so the three must be filled in one order.
 */
#include "promo_tools/SlimeRenderer.h"

#include <string>

#include "platform/flow/FrameStreams.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"

namespace {
// Walks parent before children; an inactive node cuts off its whole subtree, active children
// included.
void CollectSlimes(const eng::SceneNode& node, std::vector<eng::Handle<SlimeObject>>& out) {
    if (!node.ActiveSelf()) return;
    for (SlimeObject* s : node.GetComponents<SlimeObject>()) out.emplace_back(s);
    for (const auto& child : node.Children()) CollectSlimes(*child, out);
}
}  // namespace

SlimeRenderer::SlimeRenderer()
    : _sphereDatas(static_cast<size_t>(MaxSphereCount), eng::Vec4(0)),
      _colors(static_cast<size_t>(MaxSphereCount), eng::Vec4(0)) {}

// With a target height of 1024, a 1080x1920 screen is halved once to 540x960. Both sides are
// halved together, so the screen's proportions hold up to truncation.
SlimeRenderer::PixelSize SlimeRenderer::RenderTargetSize(PixelSize screen, PixelSize target) {
    int w = screen.width, h = screen.height;
    if (w < h) {
        while (h > target.height) {
            w /= 2;
            h /= 2;
        }
    } else {
        while (w > target.width) {
            w /= 2;
            h /= 2;
        }
    }
    return {w, h};
}

void SlimeRenderer::Start() {
    eng::World& world = GetWorld();
    bool anySlime = false;
    // A single usable entry keeps the authored list; the search of the subtree runs only when
    // there is none.
    for (const auto& s : _slimes) anySlime = anySlime || s;
    if (!anySlime) {
        _slimes.clear();
        // CollectSlimes tests each node's own flag only, so an inactive ancestor of this node has
        // to be caught here.
        if (Node().ActiveInHierarchy()) CollectSlimes(Node(), _slimes);
    }

    // Pairs each circle with its slime's colour as it is now; a colour set after Start does not
    // reach the material.
    struct Sphere {
        eng::CircleShape2D* circle;
        eng::ColorRGBA color;
    };
    std::vector<Sphere> spheres;
    for (const auto& h : _slimes) {
        SlimeObject* slime = h.TryGet();
        if (!slime) continue;
        for (const auto& c : slime->Circles())
            if (eng::CircleShape2D* circle = c.TryGet())
                spheres.push_back({circle, slime->Color()});
    }
    // Checked before the loop below indexes _sphereDatas, whose size stays at MaxSphereCount.
    if (spheres.size() > static_cast<size_t>(MaxSphereCount))
        throw SlimeConfigurationError(
            "scene \"" + world.ActiveSceneName() + "\": SlimeRenderer on '" + Node().Name() +
            "' has " + std::to_string(spheres.size()) +
            " spheres; the metaball arrays hold at most " + std::to_string(MaxSphereCount));

    _spheres.clear();
    for (const Sphere& s : spheres) _spheres.emplace_back(&s.circle->Node());
    eng::ShaderMaterial* m = material.TryGet();
    if (m) m->SetInt("_SphereCount", static_cast<int>(spheres.size()));
    _colors.assign(spheres.size(), eng::Vec4(0));
    for (size_t i = 0; i < spheres.size(); ++i) {
        const eng::ColorRGBA& c = spheres[i].color;
        _colors[i] = {c.r, c.g, c.b, c.a};
        _sphereDatas[i].w = spheres[i].circle->radius;  // its own radius, not its node's scale
    }
    if (m) m->SetVectorArray("_Colors", _colors);

    eng::EveryUpdate().Subscribe(*this, [this] { UpdateSpheres(); });
    eng::Handle<SlimeRenderer> self(this);
    eng::EveryUpdate()
        .Where([self] {
            SlimeRenderer* r = self.TryGet();
            return r && r->GetWorld().GetInput().GetKeyDown(eng::Key::R);
        })
        .Subscribe(*this, [this] { GetWorld().LoadScene(GetWorld().ActiveSceneName()); });

    if (eng::RenderTarget* target = _renderTarget.TryGet()) {
        const eng::Screen& screen = world.GetScreen();
        // The target's present size serves as the limit, so it is read before the lines below
        // overwrite it.
        PixelSize size =
            RenderTargetSize({screen.width, screen.height}, {target->width, target->height});
        target->width = size.width;
        target->height = size.height;
    }
}

void SlimeRenderer::UpdateSpheres() {
    // Writes x, y and z only; w keeps the radius stored by Start.
    for (size_t i = 0; i < _spheres.size(); ++i)
        if (eng::SceneNode* node = _spheres[i].TryGet()) {
            eng::Vec3 p = node->Position();
            _sphereDatas[i].x = p.x;
            _sphereDatas[i].y = p.y;
            _sphereDatas[i].z = p.z;
        }
    if (eng::ShaderMaterial* m = material.TryGet()) m->SetVectorArray("_Spheres", _sphereDatas);
}

void SlimeRenderer::DeclareFields(eng::FieldList<SlimeRenderer>& f) {
    f.Add("material", &SlimeRenderer::material);
    f.Add("_slimes", &SlimeRenderer::_slimes);
    f.Add("_renderTarget", &SlimeRenderer::_renderTarget);
}
