#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace eng {

Key KeyFromName(const std::string& name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(std::toupper(static_cast<unsigned char>(name[0])));
    if (name == "Space") return Key::Space;
    if (name == "Escape") return Key::Escape;
    return Key::None;
}

namespace {
bool Has(const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

bool Input::GetKey(Key k) const { return Has(held_, static_cast<int>(k)); }
bool Input::GetKeyDown(Key k) const {
    return Has(held_, static_cast<int>(k)) && !Has(prevHeld_, static_cast<int>(k));
}
bool Input::GetKeyUp(Key k) const {
    return !Has(held_, static_cast<int>(k)) && Has(prevHeld_, static_cast<int>(k));
}

void Input::Latch(InputDevice& d) {
    prevHeld_ = held_;
    held_ = d.keysHeld;
    bool was = mouse_;
    mouse_ = d.mouseButton0;
    // A press and release inside one frame still counts as a press this frame and a
    // release the next, so quick clicks are never lost.
    mouseDown_ = (!was && mouse_) || d.mouseButton0Presses > 0;
    mouseUp_ = was && !mouse_;
    if (d.mouseButton0Presses > 0 && !mouse_ && !was) {
        mouse_ = true;           // seen as held for this frame
        d.mouseButton0 = false;  // and released next frame
    }
    d.mouseButton0Presses = 0;
    pointer_ = d.pointer;
    touches_ = d.touches;
    // Phases advance on the device side: a touch that began is stationary next frame unless
    // the backend says otherwise; an ended one is gone.
    std::vector<Touch> next;
    for (auto t : d.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        next.push_back(t);
    }
    d.touches = std::move(next);
}

}  // namespace eng
