#pragma once
// One scripted input event as the session injects it (HeadlessSession::Inject): a key, a tap on
// a container, a touch at a screen point, a click on a named button, or the application going
// to the background. The harness reads them from a play script's JSON (harness/PlayScript.h).

#include <string>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

struct ScriptEvent {
    enum class Kind { Key, Tap, Touch, Button, Background };
    int frame = 1;
    Kind kind = Kind::Key;
    eng::Key key = eng::Key::None;
    int container = 0;  ///< from 1
    eng::Vec2 point{0, 0};
    std::string button;
    bool background = false;
};
