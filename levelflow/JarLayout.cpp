#include "levelflow/JarLayout.h"

#include <algorithm>

#include "levelflow/LevelFlowEvents.h"
#include "platform/core/DesignScreen.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace {
constexpr float kDesignWidth = eng::kDesignScreenWidth, kDesignHeight = eng::kDesignScreenHeight;
}

void JarLayout::Start() {
    Remember();
    // Where the lift is measured: the front row's last place, as laid out (a jar may be
    // elsewhere while the cannon shoots it in).
    InGameRootView* root = _rootView.TryGet();
    if (PieceContainerView* front = root && !root->Containers.empty()
                                        ? root->ContainerView(root->Containers.size() - 1)
                                        : nullptr)
        measureAt_ = front->Node().Position();
    if (LevelFlowEvents* events = LevelFlowEvents::I()) {
        FitAbove(events->ReservedBottom());
        events->OnReservedBottomChanged().Subscribe(*this, [this](float px) { FitAbove(px); });
    }
}

void JarLayout::Remember() {
    if (remembered_) return;
    remembered_ = true;
    if (eng::Camera* camera = _camera.TryGet()) cameraBase_ = camera->Node().Position();
    for (const auto& rect : _bottomHud)
        hudBase_.push_back(rect ? rect->AnchoredPosition() : eng::Vec2{0});
    for (const auto& step : _steps) stepScale_.push_back(step ? step->LocalScale() : eng::Vec3{1});
}

std::vector<int> JarLayout::RowCounts(int count) const {
    // Fill the rows evenly, the back rows taking the odd ones (they show the most).
    std::vector<int> out;
    const int rows = static_cast<int>(_rows.size());
    for (int r = 0, left = count; r < rows; ++r) {
        const int n = (left + (rows - r) - 1) / (rows - r);
        out.push_back(n);
        left -= n;
    }
    return out;
}

eng::Vec3 JarLayout::PlaceOf(int i, int count) const {
    const std::vector<int> counts = RowCounts(count);
    int first = 0;
    for (size_t r = 0; r < counts.size(); ++r) {
        if (i < first + counts[r]) {
            const float x =
                (static_cast<float>(i - first) - static_cast<float>(counts[r] - 1) / 2) * _jarPitch;
            return {x, _rows[r].x, _rows[r].y};
        }
        first += counts[r];
    }
    return eng::Vec3{0};
}

void JarLayout::Arrange(int count) {
    Remember();
    InGameRootView* root = _rootView.TryGet();
    if (!root) return;
    const int places = _rowCapacity * static_cast<int>(_rows.size());
    const int held = static_cast<int>(root->Containers.size());
    count = std::clamp(count, 0, std::min(places, held));
    for (int i = 0; i < held; ++i) {
        PieceContainerView* jar = root->ContainerView(static_cast<size_t>(i));
        if (!jar) continue;
        if (i < count)
            jar->Node().SetLocalPosition(PlaceOf(i, count));
        else
            jar->Node().SetActive(false);
    }
    root->Containers.resize(static_cast<size_t>(count));

    // Each shelf step as wide as its row of jars (its top board goes with it).
    const std::vector<int> counts = RowCounts(count);
    const float full = static_cast<float>(_rowCapacity - 1) * _jarPitch + _stepMargin;
    for (size_t r = 0; r < _steps.size() && r < counts.size() && r < stepScale_.size(); ++r) {
        eng::SceneNode* step = _steps[r].TryGet();
        if (!step) continue;
        const float want = static_cast<float>(std::max(counts[r], 1) - 1) * _jarPitch + _stepMargin;
        eng::Vec3 scale = stepScale_[r];
        scale.x *= want / full;
        step->SetLocalScale(scale);
    }
}

void JarLayout::FitAbove(float reservedBottom) {
    Remember();
    lift_ = std::max(0.0f, reservedBottom - _freeBottom);
    for (size_t i = 0; i < _bottomHud.size(); ++i)
        if (eng::UiRect* rect = _bottomHud[i].TryGet())
            rect->SetAnchoredPosition(hudBase_[i] + eng::Vec2{0, lift_});

    eng::Camera* camera = _camera.TryGet();
    if (!camera) return;
    eng::SceneNode& node = camera->Node();
    node.SetPosition(cameraBase_);
    if (lift_ == 0 || !measureAt_) return;
    // Screen pixels per design pixel: the canvas matches the design's width, or its height
    // on a screen wider than the design.
    const eng::Screen& screen = GetWorld().GetScreen();
    const float screenPerDesign = screen.width > 0 && screen.height > 0
                                      ? std::min(static_cast<float>(screen.width) / kDesignWidth,
                                                 static_cast<float>(screen.height) / kDesignHeight)
                                      : 1.0f;
    // Moving the camera along its own up axis moves a point on screen in proportion: measure
    // one unit at the front row, then move by what the lift needs.
    const eng::Vec3 at = *measureAt_;
    const float y0 = camera->WorldToScreenPoint(at).y;
    node.SetPosition(cameraBase_ - node.Up());
    const float perUnit = camera->WorldToScreenPoint(at).y - y0;
    node.SetPosition(perUnit > 0 ? cameraBase_ - node.Up() * (lift_ * screenPerDesign / perUnit)
                                 : cameraBase_);
}

void JarLayout::DeclareFields(eng::FieldList<JarLayout>& f) {
    f.Add("_rootView", &JarLayout::_rootView);
    f.Add("_rows", &JarLayout::_rows);
    f.Add("_rowCapacity", &JarLayout::_rowCapacity).Min(1);
    f.Add("_jarPitch", &JarLayout::_jarPitch).Min(0);
    f.Add("_stepMargin", &JarLayout::_stepMargin).Min(0);
    f.Add("_steps", &JarLayout::_steps);
    f.Add("_camera", &JarLayout::_camera);
    f.Add("_bottomHud", &JarLayout::_bottomHud);
    f.Add("_freeBottom", &JarLayout::_freeBottom).Min(0);
}
