#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

// Keys whose name is not their own character.
struct NamedKey {
    Key key;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {Key::Backspace, "Backspace"}, {Key::Enter, "Enter"}, {Key::Escape, "Escape"},
    {Key::Space, "Space"},         {Key::Up, "Up"},       {Key::Down, "Down"},
    {Key::Left, "Left"},           {Key::Right, "Right"},
};

bool IsCharacterKey(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

bool SameLetters(const std::string& a, const char* b) {
    size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || std::tolower(static_cast<unsigned char>(a[n])) !=
                                 std::tolower(static_cast<unsigned char>(b[n])))
            return false;
    return n == a.size();
}

bool Has(const std::vector<int>& v, int k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}

bool IsEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

const std::vector<Key>& AllKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> out;
        for (const auto& k : kNamedKeys) out.push_back(k.key);
        for (int c = '0'; c <= '9'; ++c) out.push_back(static_cast<Key>(c));
        for (int c = 'A'; c <= 'Z'; ++c) out.push_back(static_cast<Key>(c));
        std::sort(out.begin(), out.end());
        return out;
    }();
    return keys;
}

std::string KeyName(Key k) {
    int code = static_cast<int>(k);
    if (IsCharacterKey(code)) return std::string(1, static_cast<char>(code));
    for (const auto& n : kNamedKeys)
        if (n.key == k) return n.name;
    return "";
}

Key KeyFromName(const std::string& name) {
    if (name.size() == 1) {
        int c = std::toupper(static_cast<unsigned char>(name[0]));
        return IsCharacterKey(c) ? static_cast<Key>(c) : Key::None;
    }
    for (const auto& n : kNamedKeys)
        if (SameLetters(name, n.name)) return n.key;
    return Key::None;
}

// --- the device side: what backends call ----------------------------------------------------

void InputDevice::FeedKey(Key k, bool down) {
    int code = static_cast<int>(k);
    if (k == Key::None) return;
    auto it = std::find(keysHeld.begin(), keysHeld.end(), code);
    if (down && it == keysHeld.end()) {
        keysHeld.push_back(code);
        if (!Has(keyPresses_, code)) keyPresses_.push_back(code);
    }
    if (!down && it != keysHeld.end()) keysHeld.erase(it);
}

void InputDevice::FeedMouseButton0(bool down) {
    if (down && !mouseButton0) ++mouseButton0Presses;
    mouseButton0 = down;
}

void InputDevice::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (fingerId < 0 || touchEvents_.size() >= kMaxPendingTouchEvents) return;
    switch (phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
        default:
            return;  // Stationary says nothing new; anything else is not a phase
    }
    touchEvents_.push_back({fingerId, phase, position});
}

// --- the frame side: what the game reads ----------------------------------------------------

bool Input::GetKey(Key k) const {
    return Has(held_, static_cast<int>(k));
}
bool Input::GetKeyDown(Key k) const {
    return Has(down_, static_cast<int>(k));
}
bool Input::GetKeyUp(Key k) const {
    return !Has(held_, static_cast<int>(k)) && Has(prevHeld_, static_cast<int>(k));
}

void Input::Latch(InputDevice& d) {
    LatchKeys(d);
    LatchMouse(d);
    LatchTouches(d);
    LatchMouseTouch();
    touches_.clear();
    if (hasMouseTouch_) touches_.push_back(mouseTouch_);
    touches_.insert(touches_.end(), realTouches_.begin(), realTouches_.end());
}

void Input::LatchKeys(InputDevice& d) {
    prevHeld_ = std::move(held_);
    held_ = d.keysHeld;
    down_.clear();
    for (int k : held_)
        if (!Has(prevHeld_, k)) down_.push_back(k);
    // A key pressed since the last frame counts as down now, also when it was released again
    // already (it then reads up in the next frame) or was held before (a fresh press).
    for (int k : d.keyPresses_) {
        if (!Has(held_, k)) held_.push_back(k);
        if (!Has(down_, k)) down_.push_back(k);
    }
    d.keyPresses_.clear();
}

void Input::LatchMouse(InputDevice& d) {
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
}

void Input::LatchTouches(InputDevice& d) {
    // Last frame's touches carry on as Stationary; ended ones are gone.
    std::vector<Touch> next;
    next.reserve(realTouches_.size() + d.touchEvents_.size());
    for (Touch t : realTouches_) {
        if (IsEnd(t.phase)) continue;
        t.phase = TouchPhase::Stationary;
        next.push_back(t);
    }
    if (!d.touchEvents_.empty()) realTouchSeen_ = true;

    std::vector<InputDevice::TouchEvent> waiting;  // for the next frame, in their order
    std::vector<int> held;                         // fingers with an event waiting
    for (const auto& e : d.touchEvents_) {
        auto it = std::find_if(next.begin(), next.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        Touch* t = it == next.end() ? nullptr : &*it;
        bool wait = Has(held, e.fingerId);
        if (!wait && t) {
            // This frame already says Began or Ended for the finger: that must be seen first.
            bool beganNow = t->phase == TouchPhase::Began, endedNow = IsEnd(t->phase);
            wait = (e.phase == TouchPhase::Began && (beganNow || endedNow)) ||
                   (e.phase == TouchPhase::Moved && endedNow) || (IsEnd(e.phase) && beganNow);
        }
        if (wait) {
            waiting.push_back(e);
            if (!Has(held, e.fingerId)) held.push_back(e.fingerId);
            continue;
        }
        switch (e.phase) {
            case TouchPhase::Began:
                if (t) {
                    *t = {e.fingerId, e.position, TouchPhase::Began};  // its end was lost: again
                } else {
                    next.push_back({e.fingerId, e.position, TouchPhase::Began});
                }
                break;
            case TouchPhase::Moved:
                if (!t) break;  // a finger that is not down
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            default:  // Ended, Canceled
                if (!t || IsEnd(t->phase)) break;
                t->position = e.position;
                t->phase = e.phase;
                break;
        }
    }
    d.touchEvents_ = std::move(waiting);
    realTouches_ = std::move(next);
}

void Input::LatchMouseTouch() {
    bool live = hasMouseTouch_ && !IsEnd(mouseTouch_.phase);
    if (realTouchSeen_) {
        // A touch screen took over: a press in progress is cancelled, then the mouse is no touch.
        hasMouseTouch_ = live;
        if (live) mouseTouch_.phase = TouchPhase::Canceled;
        return;
    }
    if (mouseDown_) {
        mouseTouch_ = {Touch::kMouseId, pointer_, TouchPhase::Began};
        hasMouseTouch_ = true;
    } else if (live && mouse_) {
        mouseTouch_.phase =
            pointer_ != mouseTouch_.position ? TouchPhase::Moved : TouchPhase::Stationary;
        mouseTouch_.position = pointer_;
    } else if (live && mouseUp_) {
        mouseTouch_.phase = TouchPhase::Ended;
        mouseTouch_.position = pointer_;
    } else {
        hasMouseTouch_ = false;
    }
}

}  // namespace eng
