/*
 * Plays a list of taps and waits into the puzzle once the O key goes down, and can show each tap
 * with a finger icon that glides to the container first. Start works out the pixel-to-canvas rate
 * that Glide needs. Update launches PlayAll, which awaits one PlayOne per command and so keeps
 * them in order. The coroutines hold the pilot by handle and look it up again before using it
 * after a wait, as the scene can go meanwhile. PlayOne ends the playback through stopped_, which
 * PlayAll checks before the next command.
 */
#include "promo_tools/AutoInputPilot.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/serialize/ComponentRegistry.h"
#include "platform/tween/Tween.h"
#include "puzzle/InGameInputManager.h"

using Brisk::SortPuzzle::InGameInputManager;
using Brisk::SortPuzzle::IPieceContainerView;

namespace {

/// A playback command the scene cannot play (a tap number outside the list).
class PlaybackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

void AutoInputPilot::Start() {
    if (!_isFingerMove) return;
    eng::UiRect* finger = _fingerIcon.TryGet();
    if (!finger) {
        eng::Log::Warning("AutoInputPilot on '" + Node().Name() +
                          "': _isFingerMove is on but _fingerIcon is not set; no finger moves");
        return;
    }
    finger->Node().SetActive(true);
    eng::SceneNode* parent = finger->Node().Parent();
    // Glide sets the icon's anchored position, which is in the units of the parent's rectangle, so
    // that rectangle gives the scale.
    _canvasRect = parent ? eng::Handle<eng::UiRect>(parent->GetComponent<eng::UiRect>()) : nullptr;
    // The rate is canvas units per pixel, taken once here: a canvas 960 units wide on a screen of
    // 1920 pixels gives 0.5. Without a parent rectangle the rate keeps the value it had.
    const eng::Screen& screen = GetWorld().GetScreen();
    if (eng::UiRect* canvas = _canvasRect.TryGet()) {
        // RectInParent lays the canvas out first: before the first UI pass its size is unset.
        eng::Rect2D r = canvas->RectInParent();
        // A screen without pixels has no scale: the finger stays at the corner.
        _canvasScaleRate = {
            screen.width > 0 ? r.width / static_cast<float>(screen.width) : 0.0f,
            screen.height > 0 ? r.height / static_cast<float>(screen.height) : 0.0f};
    }
    // Start does not wait for this glide to the rest position; it runs on by itself.
    if (eng::SceneNode* rest = _fingerDefaultPos.TryGet()) MoveFinger(rest->Position()).Forget();
}

void AutoInputPilot::Update() {
    if (_launched || !GetWorld().GetInput().GetKeyDown(eng::Key::O)) return;
    // Set before the playback starts and not cleared when it ends, so a second press of the key
    // does not start another run.
    _launched = true;
    ExecuteCommands().Forget();
}

eng::AsyncTask AutoInputPilot::ExecuteCommands() {
    return PlayAll(eng::Handle<AutoInputPilot>(this));
}

eng::AsyncTask AutoInputPilot::ExecuteCommand(InputCommand command) {
    return PlayOne(eng::Handle<AutoInputPilot>(this), command);
}

eng::AsyncTask AutoInputPilot::MoveFinger(eng::Vec3 worldPos) {
    return Glide(eng::Handle<AutoInputPilot>(this), worldPos);
}

eng::AsyncTask AutoInputPilot::PlayAll(eng::Handle<AutoInputPilot> self) {
    for (size_t i = 0;; ++i) {
        // The pilot went with its scene, or a command stopped the playback.
        AutoInputPilot* pilot = self.TryGet();
        // Looked up and checked on each round, because the await below can outlast the pilot. The
        // size is read afresh too, so an empty list ends at once.
        if (!pilot || pilot->stopped_ || i >= pilot->_commandList.size()) co_return;
        // A copy, so the command stays valid whatever happens to the pilot's list during the
        // await.
        InputCommand command = pilot->_commandList[i];
        if (eng::TextLabel* log = pilot->LogText.TryGet()) log->text = DescribeCommand(i, command);
        co_await pilot->ExecuteCommand(command);
    }
}

eng::AsyncTask AutoInputPilot::PlayOne(eng::Handle<AutoInputPilot> self, InputCommand command) {
    AutoInputPilot* pilot = self.TryGet();
    if (!pilot) co_return;
    switch (command.Type) {
        case InputCommandType::Tap: {
            const float number = command.floatParam;
            const size_t count = pilot->_containerList.size();
            // Truncated toward zero; checked as a float first, so no huge value is cast.
            if (!(std::isfinite(number) && std::trunc(number) >= 1 &&
                  std::trunc(number) <= static_cast<float>(count)))
                throw PlaybackError("scene \"" + pilot->GetWorld().ActiveSceneName() +
                                    "\": AutoInputPilot command Tap:" + FormatFloatParam(number) +
                                    " names no container (the list has " + std::to_string(count) +
                                    ")");
            // A handle rather than a pointer, since the container can be destroyed while the
            // finger glides.
            eng::Handle<IPieceContainerView> target =
                pilot->_containerList[static_cast<size_t>(std::trunc(number)) - 1];
            // Unlike a bad number, a missing container or model does not throw: it logs a warning
            // and sets stopped_, so PlayAll ends at its next check. The pilot is looked up again
            // because it may be gone by then.
            auto stop = [&](const char* why) {
                eng::Log::Warning("AutoInputPilot: command Tap:" + FormatFloatParam(number) +
                                  " taps nothing (" + why + "); playback ends");
                if (AutoInputPilot* p = self.TryGet()) p->stopped_ = true;
            };
            if (!target || !target->Model()) {
                stop(!target ? "the container is not set" : "the container has no model");
                co_return;
            }
            if (pilot->_isFingerMove) {
                // The tap waits for the glide to finish, so the icon has arrived when the
                // container is touched.
                co_await pilot->MoveFinger(target->Node().Position());
                pilot = self.TryGet();
                if (!pilot) co_return;  // the scene went during the glide
                if (!target || !target->Model()) {
                    stop("the container went during the glide");
                    co_return;
                }
            }
            if (InGameInputManager* input = InGameInputManager::I())
                input->TouchPieceContainer(target->Model());
            else
                eng::Log::Warning(
                    "AutoInputPilot: no InGameInputManager in the scene; the tap "
                    "goes nowhere");
            // This pause also follows a tap that found no input manager, so the timing of the
            // playback stays the same.
            co_await eng::Delay(eng::SecondsToMilliseconds(pilot->_tapCommandSpan));
            co_return;
        }
        case InputCommandType::Wait:
            co_await eng::Delay(eng::SecondsToMilliseconds(command.floatParam));
            co_return;
    }
    // Any other value: nothing.
}

eng::AsyncTask AutoInputPilot::Glide(eng::Handle<AutoInputPilot> self, eng::Vec3 worldPos) {
    AutoInputPilot* pilot = self.TryGet();
    eng::Camera* camera = eng::Camera::Main();
    eng::UiRect* finger = pilot ? pilot->_fingerIcon.TryGet() : nullptr;
    // PlayOne then taps without a glide, as the await returns with nothing moved.
    if (!camera || !finger) co_return;  // nothing to project with, or nothing to move
    eng::Vec3 screen = camera->WorldToScreenPoint(worldPos);
    // At a rate of 0.5, pixel (1000, 600) becomes (500, 300). The result is used as an anchored
    // position, so it is measured from the icon's anchor reference point, not from the parent's
    // pivot.
    eng::Vec2 to(screen.x * pilot->_canvasScaleRate.x, screen.y * pilot->_canvasScaleRate.y);
    // Both callbacks capture this handle, so if the icon goes during the glide the getter gives
    // (0, 0) and the setter does nothing.
    eng::Handle<eng::UiRect> rect(finger);
    // The tween is made in its own statement, not inside the co_await: g++ 12 may destroy the
    // temporaries of a co_await expression twice, and the owner Ref is one of them.
    eng::TweenHandle glide = eng::Tween::To(
                                 [rect] {
                                     eng::UiRect* r = rect.TryGet();
                                     return r ? r->AnchoredPosition() : eng::Vec2(0, 0);
                                 },
                                 [rect](eng::Vec2 v) {
                                     if (eng::UiRect* r = rect.TryGet()) r->SetAnchoredPosition(v);
                                 },
                                 to, kFingerMoveSeconds, eng::Ref<eng::Object>(finger))
                                 .SetEase(eng::Ease::InOutCubic);
    co_await glide;
}

// The names given here are the keys of the fields. _tapCommandSpan is a pause in seconds and is
// declared with a minimum of 0.
void AutoInputPilot::DeclareFields(eng::FieldList<AutoInputPilot>& f) {
    f.Add("_containerList", &AutoInputPilot::_containerList);
    f.Add("_commandList", &AutoInputPilot::_commandList);
    f.Add("_fingerIcon", &AutoInputPilot::_fingerIcon);
    f.Add("_fingerDefaultPos", &AutoInputPilot::_fingerDefaultPos);
    f.Add("_isFingerMove", &AutoInputPilot::_isFingerMove);
    f.Add("_tapCommandSpan", &AutoInputPilot::_tapCommandSpan).Min(0);
    f.Add("LogText", &AutoInputPilot::LogText);
}
