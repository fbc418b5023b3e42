/*
 * Demonstrates one move on the board in a loop. Start decides whether this level gets a finger;
 * Update first searches for the move in slices, then, once move_ is set, places the finger each
 * frame from the game clock. Every way out sets done_ (another stage, no presenter, a failed
 * search, a moved piece), and nothing here clears it.
 */
#include "adflow/FirstLevelFinger.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "board/InGameRootView.h"
#include "framework/ZKGameManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Ease.h"
#include "puzzle/InGamePresenter.h"
#include "puzzle/solver/Solver.h"

using Brisk::SortPuzzle::InGamePresenter;
using Brisk::SortPuzzle::Solver;

namespace {
constexpr float kPi = 3.14159265359f;
constexpr float kPressDepth = 0.15f;        // the finger shrinks this much at a tap
const eng::Vec2 kComeInFrom{70.f, -110.f};  // canvas units from the first jar, each round
}  // namespace

FirstLevelFinger::FirstLevelFinger() = default;
FirstLevelFinger::~FirstLevelFinger() = default;

void FirstLevelFinger::Start() {
    // Hidden before the stage check, so a finger saved active in the scene does not stay up on
    // other stages.
    if (eng::UiRect* finger = _finger.TryGet()) finger->Node().SetActive(false);
    ZKGameManager* manager = ZKGameManager::I();
    if (!manager || manager->CurrentStageNum() != _stage) {
        done_ = true;
        return;
    }
    presenter_ = eng::Handle<InGamePresenter>(GetWorld().FindFirstObjectOfType<InGamePresenter>());
    if (InGamePresenter* presenter = presenter_.TryGet())
        presenter->OnPieceMoved().Subscribe(
            *this, [this](const InGamePresenter::PieceMove&) { Dismiss(); });
    else
        done_ = true;
}

bool FirstLevelFinger::Showing() const {
    eng::UiRect* finger = _finger.TryGet();
    return finger && finger->Node().ActiveSelf();
}

// May run before, during or after the search, and more than once. move_ is kept, so ShownMove()
// still answers after the finger is gone.
void FirstLevelFinger::Dismiss() {
    done_ = true;
    solver_.reset();
    if (eng::UiRect* finger = _finger.TryGet()) finger->Node().SetActive(false);
}

void FirstLevelFinger::Update() {
    if (done_) return;
    InGamePresenter* presenter = presenter_.TryGet();
    if (!presenter) return Dismiss();
    if (!move_) {
        if (!presenter->IsInitializedView() || !presenter->Model()) return;  // not started yet
        if (auto* root = GetWorld().FindFirstObjectOfType<InGameRootView>();
            root && root->OpeningPlaying())
            return;
        if (!solver_) {
            Brisk::SortPuzzle::SolveOptions options;
            options.maxExpansions = static_cast<uint64_t>(std::max(_maxExpansions, 1));
            try {
                solver_ = std::make_unique<Solver>(presenter->RulesBoard(), options);
            } catch (const std::invalid_argument&) {
                return Dismiss();  // a board the solver does not take: nothing to teach
            }
        }
        // The solver is kept between frames: at 300 expansions a frame, a search capped at 30000
        // takes about 100 frames at most instead of one long stall.
        solver_->Step(static_cast<uint64_t>(std::max(_expansionsPerFrame, 1)));
        if (!solver_->Done()) return;
        const Brisk::SortPuzzle::SolveResult result = solver_->Result();
        solver_.reset();
        if (result.status != Brisk::SortPuzzle::SolveStatus::Solved || result.moves.empty())
            return Dismiss();
        move_ = result.moves.front();
        // The first round starts at zero here, and Place() below runs in this same Update, so the
        // finger is positioned as it is switched on.
        shownSince_ = GetWorld().GetTime().time;
        if (eng::UiRect* finger = _finger.TryGet()) finger->Node().SetActive(true);
    }
    Place();
}

// Takes the jar's world position to screen pixels, then to canvas units: on a 540-pixel-wide
// screen with a 1080-unit canvas, x 270 becomes 540. It is worked out anew on each call, so a jar
// that moves is followed. Anything missing gives {0, 0}.
eng::Vec2 FirstLevelFinger::CanvasPoint(int container) const {
    InGamePresenter* presenter = presenter_.TryGet();
    eng::UiRect* finger = _finger.TryGet();
    eng::Camera* camera = eng::Camera::Main(GetWorld());
    if (!presenter || !presenter->Model() || !finger || !camera) return {0, 0};
    const auto& containers = presenter->Model()->PieceContainers();
    if (container < 0 || static_cast<size_t>(container) >= containers.size()) return {0, 0};
    auto* view = containers[static_cast<size_t>(container)]->View().TryGet();
    if (!view) return {0, 0};
    const eng::Vec3 screen = camera->WorldToScreenPoint(view->Node().Position());
    eng::SceneNode* parent = finger->Node().Parent();
    eng::UiRect* canvas = parent ? parent->GetComponent<eng::UiRect>() : nullptr;
    const eng::Screen& s = GetWorld().GetScreen();
    if (!canvas || s.width <= 0 || s.height <= 0) return {0, 0};
    const eng::Rect2D r = canvas->RectInParent();
    return {screen.x * r.width / static_cast<float>(s.width),
            screen.y * r.height / static_cast<float>(s.height)};
}

// Finds the phase from the time since shownSince_, wrapped into one round, so no step is carried
// between frames. The default times make a round of 1.9 s: come in until 0.3, first tap until 0.6,
// cross until 0.9, second tap until 1.2, then rest.
void FirstLevelFinger::Place() {
    eng::UiRect* finger = _finger.TryGet();
    if (!finger || !move_) return;
    // The floors keep the divisions by g and p, and the fmod by round, away from zero.
    const float g = std::max(_glideSeconds, 0.01f), p = std::max(_pressSeconds, 0.01f);
    const float round = 2 * g + 2 * p + std::max(_restSeconds, 0.f);
    const float u = static_cast<float>(std::fmod(GetWorld().GetTime().time - shownSince_, round));
    const eng::Vec2 a = CanvasPoint(move_->from), b = CanvasPoint(move_->to);
    auto glide = [&](eng::Vec2 from, eng::Vec2 to, float t) {
        return from + (to - from) * eng::EvaluateEase(eng::Ease::InOutCubic, t, g, 0, 0);
    };
    auto press = [&](float t) {
        // Half a sine wave: full size at both ends and 0.85 in the middle, so the scale does not
        // jump between phases.
        return 1.f - kPressDepth * std::sin(kPi * std::clamp(t, 0.f, 1.f));
    };
    eng::Vec2 at = b;
    float scale = 1;
    if (u < g) {
        target_ = 0;
        at = glide(a + kComeInFrom, a, u / g);
    } else if (u < g + p) {
        target_ = 0;
        at = a;
        scale = press((u - g) / p);
    } else if (u < 2 * g + p) {
        target_ = 1;
        at = glide(a, b, (u - g - p) / g);
    } else if (u < 2 * g + 2 * p) {
        target_ = 1;
        scale = press((u - 2 * g - p) / p);
    } else {
        target_ = 1;
    }
    finger->SetAnchoredPosition(at);
    finger->Node().SetLocalScale({scale, scale, 1});
}

void FirstLevelFinger::DeclareFields(eng::FieldList<FirstLevelFinger>& f) {
    f.Add("_finger", &FirstLevelFinger::_finger);
    f.Add("_stage", &FirstLevelFinger::_stage).Min(1);
    f.Add("_glideSeconds", &FirstLevelFinger::_glideSeconds).Min(0.01);
    f.Add("_pressSeconds", &FirstLevelFinger::_pressSeconds).Min(0.01);
    f.Add("_restSeconds", &FirstLevelFinger::_restSeconds).Min(0);
    f.Add("_expansionsPerFrame", &FirstLevelFinger::_expansionsPerFrame).Min(1);
    f.Add("_maxExpansions", &FirstLevelFinger::_maxExpansions).Min(1);
}
