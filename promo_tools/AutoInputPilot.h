#pragma once
// Plays a level by itself for promotional videos: on the O key (once per life of the
// component) it runs its command list, one command after the other. A Tap glides the finger
// image to the container (0.3 s, in-out-cubic) when the finger is on, taps it through
// InGameInputManager::TouchPieceContainer, the same entry as a player's tap, and pauses
// _tapCommandSpan seconds; a Wait waits its seconds. Every wait is in whole milliseconds
// (truncated) of game time. The current command is written to LogText ("Element0= Tap:3").
// Playback does not wait for the pieces' moves: the pause after a tap is the only gap.
//
// When playback ends early:
//  - a Tap whose number names no container of the list ends it with an error (the task fails,
//    the error goes to the log); LogText keeps showing that command;
//  - a listed container that is unset, destroyed or without a model (no level set up) taps
//    nothing: playback ends there with a warning in the log, LogText keeping the command;
//  - playback that outlives its scene (a reload while it plays) taps nothing in the new level:
//    it ends quietly at its next step.
//
// The finger image (_fingerIcon) must be anchored at the lower-left corner of its parent
// rectangle, so a screen point times _canvasScaleRate is its anchored position.

#include <vector>

#include "platform/core/Math.h"
#include "platform/flow/AsyncTask.h"
#include "platform/scene/Component.h"
#include "platform/serialize/FieldListFwd.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "promo_tools/InputCommand.h"
#include "puzzle/BoardViewContract.h"

class AutoInputPilot : public eng::Component {
public:
    /// How long the finger glides to a container, seconds.
    static constexpr float kFingerMoveSeconds = 0.3f;

    /// Shows the command being played.
    eng::Handle<eng::TextLabel> LogText;

    /// With _isFingerMove: shows the finger, measures its canvas and sends it to its rest place.
    void Start() override;
    /// The O key starts playback, once.
    void Update() override;

    /// Set once playback has been started.
    bool Launched() const { return _launched; }
    /// Canvas units per screen pixel (set before the first frame when the finger moves).
    eng::Vec2 CanvasScaleRate() const { return _canvasScaleRate; }

    static void DeclareFields(eng::FieldList<AutoInputPilot>& f);

private:
    /// Plays the whole list.
    eng::AsyncTask ExecuteCommands();
    /// Plays one command.
    eng::AsyncTask ExecuteCommand(InputCommand command);
    /// Glides the finger to the screen place of a world position and completes with the glide.
    eng::AsyncTask MoveFinger(eng::Vec3 worldPos);

    static eng::AsyncTask PlayAll(eng::Handle<AutoInputPilot> self);
    static eng::AsyncTask PlayOne(eng::Handle<AutoInputPilot> self, InputCommand command);
    static eng::AsyncTask Glide(eng::Handle<AutoInputPilot> self, eng::Vec3 worldPos);

    std::vector<eng::Handle<Brisk::SortPuzzle::IPieceContainerView>> _containerList;
    std::vector<InputCommand> _commandList;
    eng::Handle<eng::UiRect> _fingerIcon;
    eng::Handle<eng::SceneNode> _fingerDefaultPos;
    eng::Handle<eng::UiRect> _canvasRect;
    eng::Vec2 _canvasScaleRate{0, 0};
    bool _isFingerMove = false;
    float _tapCommandSpan = 0.7f;
    bool _launched = false;
    bool stopped_ = false;  // a command ended the playback early
};
