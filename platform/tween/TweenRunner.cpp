/*
 * Runs tweens from pooled slots: each slot is an index into chunks of Hot and Cold data, and a
 * handle is that index plus a generation that goes stale when the tween ends. New slots wait in
 * pending_, Flush puts them in the normal or fixed list, and the two frame hooks call Advance,
 * which steps each list. Step starts a tween on its first turn, Apply writes the eased value, and
 * End runs the callbacks and resumes waiting coroutines. Steps of a sequence are left out of the
 * lists and driven by StepSequence. Ended slots are recycled only in Sweep, after the outermost
 * pass, so an index held by a list does not change its meaning halfway through.
 */
#include "platform/tween/TweenRunner.h"

// Sections: shared helpers (time slack, quaternions, the punch wave) | awaiter | handle |
// sequence | runner: creation | runner: stepping

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"

namespace eng {

namespace detail {
RunnerEntry g_runners[kMaxRunners];
namespace {
// Goes up by one for each runner made and is copied into its handles, so two runners that use the
// same table entry one after the other still differ.
uint32_t g_nextSerial = 1;
}
}  // namespace detail

namespace {
// Slack when comparing accumulated frame time with a duration: 1/60 s added 30 times must
// end a 0.5 s tween on the 30th frame, not the 31st.
constexpr double kEps = 1e-6;
// The time step Complete passes to Step: past any duration, so everything left runs to its end in
// one call. StepSequence must test for it before adding to or subtracting from an elapsed time.
constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr float kPi = 3.14159265358979f;

// Negative, NaN and infinite lengths all become 0, which makes a tween that finishes on its first
// step.
float Sanitize(float seconds) {
    return (std::isfinite(seconds) && seconds > 0) ? seconds : 0.0f;
}

// The quaternion constructor takes w first while the Vec4 keeps it last, so the two conversions
// must stay mirror images of each other.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

// Turn from q0 toward q1 by fraction t, which may leave [0, 1] for overshooting eases.
// q1 has already been put on q0's side of the sphere, so this is the short way.
Quat TurnToward(const Quat& q0, const Quat& q1, float t) {
    // True only for exactly 1, where the target is returned untouched by rounding; a value above 1
    // is an overshoot and goes on to the formula.
    if (t >= 1 && t <= 1) return q1;
    // The turn from q0 to q1 seen in q0's own frame. The conjugate is the inverse only for unit
    // quaternions, so both inputs must be normalised.
    Quat rel = glm::conjugate(q0) * q1;
    // Rounding can push w slightly past 1, where acos would give NaN.
    float w = std::clamp(rel.w, -1.0f, 1.0f);
    float half = std::acos(w);
    float s = std::sin(half);
    // With almost no turn there is no axis to divide out, so the start rotation stands.
    if (s < 1e-6f) return q0;
    Vec3 ax(rel.x / s, rel.y / s, rel.z / s);
    // The quaternion holds half the angle, hence the 2. For a 90 degree turn, half is 45 degrees:
    // t = 0.5 turns by 45 degrees and t = 1.1 by 99.
    return glm::normalize(q0 * glm::angleAxis(2 * half * t, ax));
}

// q and -q are the same rotation, but a negative dot product means the path between the two given
// values is the long one, so the target's sign is flipped.
Quat Shortest(const Quat& from, Quat to) {
    if (glm::dot(from, to) < 0) to = -to;
    return to;
}

// Offset of a punch at eased progress e (0..1), as a fraction of the punch vector.
float PunchWave(float e, int swings, float elasticity) {
    // Rest at both ends; the negated test also catches NaN.
    if (!(e > 0) || e >= 1) return 0;
    float x = e * static_cast<float>(swings);
    // Rounding could bring x up to swings itself, so the index is held to the last swing.
    int k = std::min(static_cast<int>(x), swings - 1);
    float frac = x - static_cast<float>(k);
    float amplitude = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
    float side = (k % 2 == 0) ? 1.0f : -elasticity;
    // Each swing is one half sine, weaker than the one before. With 4 swings, elasticity 1 and e =
    // 0.3125, x is 1.25, so k = 1, frac = 0.25, amplitude = 0.75 and side = -1, giving about
    // -0.53. Elasticity 0 flattens the backward swings.
    return amplitude * side * std::sin(kPi * frac);
}
}  // namespace

// --- awaiter ---------------------------------------------------------------------------------

TweenAwaiter::~TweenAwaiter() {
    // A coroutine frame can be destroyed while it still waits; its awaiter must leave the slot's
    // list, or End would later resume a frame that is gone.
    if (linked_ && runner_) {
        TweenAwaiter** link = &runner_->C(index_).waiters;
        while (*link && *link != this) link = &(*link)->next_;
        if (*link) *link = next_;
    }
}

bool TweenAwaiter::await_ready() const noexcept {
    // A tween that has already ended, or a handle without a runner, does not suspend the coroutine
    // at all.
    return !runner_ || !runner_->Find(index_, generation_);
}

bool TweenAwaiter::await_suspend(coro::coroutine_handle<> h) noexcept {
    // Returning false resumes the caller at once. Linking to an ended slot would leave the
    // coroutine waiting, since End has already emptied that list.
    if (await_ready()) return false;
    waiting_ = h;
    // Resumed in the order they began to wait.
    TweenAwaiter** link = &runner_->C(index_).waiters;
    while (*link) link = &(*link)->next_;
    *link = this;
    next_ = nullptr;
    linked_ = true;
    return true;
}

// --- handle ----------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    TweenRunner* r = Runner();
    return r && r->Find(index_, generation_);
}

void TweenHandle::Complete() {
    TweenRunner* r = Runner();
    if (!r) return;
    auto* h = r->Find(index_, generation_);
    // A step of a sequence cannot be completed, killed, paused or played on its own: its sequence
    // owns the timing and would lose its place.
    if (!h || h->nested) return;
    // Goes through the usual step, so a tween not yet started still runs its OnStart and reads its
    // start value first. Step does not look at the pause flag, so a paused tween completes too.
    r->Step(index_, kForever);
}

void TweenHandle::Kill() {
    TweenRunner* r = Runner();
    if (!r) return;
    auto* h = r->Find(index_, generation_);
    if (!h || h->nested) return;
    r->EndTree(index_, TweenEnd::Killed);
}

TweenHandle& TweenHandle::Play() {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->nested) h->paused = false;
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->nested) h->paused = true;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease, float a, float b) {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->started) {
            h->ease = ease;
            // NaN asks for the curve's own default: OutBack then gets an overshoot of 1.70158. The
            // check for NaN lets a caller pass 0 as a real value.
            h->easeA = std::isnan(a) ? DefaultEaseParamA(ease) : a;
            h->easeB = std::isnan(b) ? DefaultEaseParamB(ease) : b;
        }
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool on) {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->started) h->speedBased = on;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(UpdateMode mode) {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->started && h->mode != mode) {
            // A tween already listed for the old mode stays there until the next Sweep; Advance
            // skips it meanwhile because its mode no longer matches the list.
            h->mode = mode;
            // Already placed in the other mode's list: let the next flush place it again.
            if (!h->inPending && !h->nested) {
                h->inPending = true;
                r->pending_.push_back(index_);
            }
        }
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool on) {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->started) h->ignoreTimeScale = on;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool on) {
    if (TweenRunner* r = Runner())
        if (auto* h = r->Find(index_, generation_); h && !h->started) h->relative = on;
    return *this;
}

TweenHandle& TweenHandle::OnStart(TweenCallback fn) {
    if (TweenRunner* r = Runner())
        if (r->Find(index_, generation_)) r->C(index_).onStart = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback fn) {
    if (TweenRunner* r = Runner())
        if (r->Find(index_, generation_)) r->C(index_).onComplete = std::move(fn);
    return *this;
}

float TweenHandle::Duration() const {
    TweenRunner* r = Runner();
    if (!r) return 0;
    auto* h = r->Find(index_, generation_);
    if (!h) return 0;
    if (h->kind != TweenRunner::Kind::Sequence) return h->duration;
    // Sum of the groups' longest members.
    float total = 0, group = 0;
    // A group is one appended step with the joined steps after it. Steps of 1 s, 2 s joined to it,
    // and 0.5 s appended give max(1, 2) + 0.5 = 2.5 s.
    for (uint32_t m = r->C(index_).firstChild; m != TweenRunner::kNone; m = r->C(m).next) {
        if (!r->C(m).joined) {
            total += group;
            group = 0;
        }
        group = std::max(group, r->H(m).duration);
    }
    return total + group;
}

float TweenHandle::Elapsed() const {
    TweenRunner* r = Runner();
    if (!r) return 0;
    auto* h = r->Find(index_, generation_);
    return h ? static_cast<float>(h->elapsed) : 0.0f;
}

TweenAwaiter TweenHandle::Await() const {
    return TweenAwaiter(Runner(), index_, generation_);
}

// --- sequence --------------------------------------------------------------------------------

TweenSequence& TweenSequence::Append(const TweenHandle& t) {
    TweenRunner* r = Runner();
    if (r && t.Runner() == r)
        r->AddToSequence(index_, generation_, t.index_, t.generation_, false);
    else if (r)
        Log::Warning("tween sequence: cannot append a tween of another World or none");
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& t) {
    TweenRunner* r = Runner();
    if (r && t.Runner() == r)
        r->AddToSequence(index_, generation_, t.index_, t.generation_, true);
    else if (r)
        Log::Warning("tween sequence: cannot join a tween of another World or none");
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenRunner* r = Runner(); r && r->Find(index_, generation_)) {
        uint32_t i = r->NewSlot(TweenRunner::Kind::Interval, seconds, nullptr, nullptr);
        r->AddToSequence(index_, generation_, i, r->H(i).generation, false);
    }
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback fn) {
    if (TweenRunner* r = Runner(); r && r->Find(index_, generation_)) {
        // A callback step is a tween of no length with fn as its OnComplete. It therefore fires
        // when the sequence reaches it, and not at all if the sequence is killed first.
        uint32_t i = r->NewSlot(TweenRunner::Kind::Callback, 0, nullptr, nullptr);
        r->C(i).onComplete = std::move(fn);
        r->AddToSequence(index_, generation_, i, r->H(i).generation, false);
    }
    return *this;
}

// --- runner: creation ------------------------------------------------------------------------

TweenRunner::TweenRunner(World& world) : world_(world) {
    int free = -1;
    for (int e = 0; e < detail::kMaxRunners && free < 0; ++e)
        if (!detail::g_runners[e].runner) free = e;
    // Thrown before any hook is added, so a failed constructor leaves nothing behind in the world.
    if (free < 0) throw std::runtime_error("too many tween runners alive at once");
    entry_ = static_cast<uint16_t>(free);
    serial_ = detail::g_nextSerial++;
    // The serial skips 0 when the counter wraps.
    if (detail::g_nextSerial == 0) detail::g_nextSerial = 1;
    detail::g_runners[entry_] = {this, serial_};
    for (auto* v : {&free_, &pending_, &normal_, &fixed_, &ended_}) v->reserve(kChunkSize);
    hookFixed_ = world_.AddFrameHook(frame_order::FixedTweens, [this] {
        constexpr float dt = static_cast<float>(Time::kFixedDeltaTime);
        Advance(UpdateMode::Fixed, dt, dt);
    });
    hookNormal_ = world_.AddFrameHook(frame_order::Tweens, [this] {
        const Time& t = world_.GetTime();
        Advance(UpdateMode::Normal, t.deltaTime, t.unscaledDeltaTime);
    });
}

TweenRunner::~TweenRunner() {
    detail::g_runners[entry_] = {};
    // Both hooks capture this, so they must be gone before the runner is.
    world_.RemoveFrameHook(hookFixed_);
    world_.RemoveFrameHook(hookNormal_);
    // Coroutines still waiting are destroyed, not resumed: no game code runs inside a World
    // that is going away, and their frames (with the Refs they hold) are freed, as the task
    // scheduler does with its own waits. Detach every awaiter first, then destroy.
    std::vector<coro::coroutine_handle<>> waiting;
    for (uint32_t i = 0; i < slotCount_; ++i)
        for (TweenAwaiter* a = C(i).waiters; a;) {
            TweenAwaiter* next = a->next_;
            // Destroying a coroutine frame also destroys its awaiter, whose destructor would walk
            // the slot's list; without a runner it leaves that list alone.
            a->runner_ = nullptr;
            a->linked_ = false;
            a->next_ = nullptr;
            if (a->waiting_) waiting.push_back(a->waiting_);
            a = next;
        }
    for (auto h : waiting) h.destroy();
}

// The one gate from a handle to a slot. End raises the generation, so a handle kept from an
// earlier tween finds nothing even after its slot has been given to a new one.
TweenRunner::Hot* TweenRunner::Find(uint32_t index, uint32_t generation) {
    if (index >= slotCount_) return nullptr;
    Hot& h = H(index);
    return (h.state == State::Live && h.generation == generation) ? &h : nullptr;
}

const TweenRunner::Hot* TweenRunner::Find(uint32_t index, uint32_t generation) const {
    if (index >= slotCount_) return nullptr;
    const Hot& h = H(index);
    return (h.state == State::Live && h.generation == generation) ? &h : nullptr;
}

uint32_t TweenRunner::NewSlot(Kind kind, float duration, Object* target,
                              std::shared_ptr<Object> owner) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        // A new chunk is added each time the count reaches a multiple of kChunkSize, which the
        // mask requires to be a power of two. Chunks do not move when more are added, so Hot and
        // Cold references stay valid while callbacks make new tweens.
        if ((slotCount_ & (kChunkSize - 1)) == 0) {
            hot_.push_back(std::make_unique<Hot[]>(kChunkSize));
            cold_.push_back(std::make_unique<Cold[]>(kChunkSize));
        }
        i = slotCount_++;
    }
    Hot& h = H(i);
    uint32_t gen = h.generation;
    h = Hot{};
    // The generation survives the reset; starting again from the default would let old handles
    // match the new tween.
    h.generation = gen;
    h.state = State::Live;
    h.kind = kind;
    h.duration = Sanitize(duration);
    h.target = target;
    h.inPending = true;
    // Callbacks and the owner were dropped when the slot's last tween ended.
    Cold& c = C(i);
    c.owner = std::move(owner);
    c.up = Vec3(0, 1, 0);
    c.vibrato = 10;
    c.elasticity = 1;
    c.parent = c.firstChild = c.lastChild = c.next = c.group = kNone;
    c.joined = c.groupStarted = false;
    c.groupElapsed = c.groupDuration = 0;
    // New slots reach a list only through Flush, so a tween made by a callback during a pass is
    // not stepped in that pass, and its setters can still be chained before it starts.
    pending_.push_back(i);
    ++liveCount_;
    return i;
}

TweenHandle TweenRunner::HandleOf(uint32_t i) {
    return TweenHandle(entry_, serial_, i, H(i).generation);
}

TweenHandle TweenRunner::MakeNode(Kind kind, SceneNode* node, const Vec4& to, float seconds) {
    if (!node || node->IsDestroyed()) return {};
    std::shared_ptr<Object> keep = node->weak_from_this().lock();
    if (!keep) return {};  // not owned by a scene: nothing could keep it alive
    // The slot shares ownership of the node, which keeps the raw target pointer valid until End
    // drops it, even if the scene lets go of the node earlier.
    uint32_t i = NewSlot(kind, seconds, node, std::move(keep));
    H(i).to = to;
    return HandleOf(i);
}

TweenHandle TweenRunner::Move(SceneNode* node, const Vec3& to, float seconds) {
    return MakeNode(Kind::Position, node, Vec4(to, 0), seconds);
}

TweenHandle TweenRunner::LocalMove(SceneNode* node, const Vec3& to, float seconds) {
    return MakeNode(Kind::LocalPosition, node, Vec4(to, 0), seconds);
}

TweenHandle TweenRunner::MoveAxis(SceneNode* node, int axisIndex, float to, float seconds) {
    if (axisIndex < 0 || axisIndex > 2) {
        Log::Warning("tween: axis must be 0, 1 or 2");
        return {};
    }
    TweenHandle t = MakeNode(Kind::PositionAxis, node, Vec4(to, 0, 0, 0), seconds);
    // The target value sits in x whichever axis is moved; the axis can be filled in now because it
    // is first read in Start.
    if (t.IsActive()) H(t.index_).axis = static_cast<uint8_t>(axisIndex);
    return t;
}

TweenHandle TweenRunner::LocalRotate(SceneNode* node, const Vec3& degrees, float seconds) {
    return MakeNode(Kind::LocalRotation, node, Vec4(degrees, 0), seconds);
}

TweenHandle TweenRunner::LookAt(SceneNode* node, const Vec3& point, float seconds, const Vec3& up) {
    TweenHandle t = MakeNode(Kind::LookAt, node, Vec4(point, 0), seconds);
    if (t.IsActive()) C(t.index_).up = up;
    return t;
}

TweenHandle TweenRunner::Scale(SceneNode* node, const Vec3& to, float seconds) {
    return MakeNode(Kind::LocalScale, node, Vec4(to, 0), seconds);
}

TweenHandle TweenRunner::PunchPosition(SceneNode* node, const Vec3& punch, float seconds,
                                       int vibrato, float elasticity) {
    TweenHandle t = MakeNode(Kind::PunchPosition, node, Vec4(punch, 0), seconds);
    if (t.IsActive()) {
        C(t.index_).vibrato = vibrato;
        C(t.index_).elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    }
    return t;
}

TweenHandle TweenRunner::PunchScale(SceneNode* node, const Vec3& punch, float seconds, int vibrato,
                                    float elasticity) {
    TweenHandle t = PunchPosition(node, punch, seconds, vibrato, elasticity);
    // Only the kind differs between the two punches, and nothing has read it before the first
    // step, so it can be switched after creation.
    if (t.IsActive()) H(t.index_).kind = Kind::PunchScale;
    return t;
}

TweenHandle TweenRunner::MakeValue(int dims, SmallFunction<void(float*)> get,
                                   SmallFunction<void(const float*)> set, const float* end,
                                   float seconds, Ref<Object> owner) {
    // An owner is optional. When given, it is kept alive as the tween's target, and one already
    // destroyed yields an empty handle.
    const std::shared_ptr<Object>& keep = owner.Shared();
    if (keep && keep->IsDestroyed()) return {};
    uint32_t i = NewSlot(Kind::Value, seconds, keep.get(), keep);
    Hot& h = H(i);
    h.dims = static_cast<uint8_t>(dims);
    // Both floats are read whatever dims says, so end must point to two of them.
    h.to = Vec4(end[0], end[1], 0, 0);
    C(i).get = std::move(get);
    C(i).set = std::move(set);
    return HandleOf(i);
}

TweenSequence TweenRunner::Sequence() {
    // An empty sequence is legal: it finds no group on its first step and completes.
    uint32_t i = NewSlot(Kind::Sequence, 0, nullptr, nullptr);
    return TweenSequence(entry_, serial_, i, H(i).generation);
}

TweenHandle TweenRunner::DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale) {
    uint32_t i = NewSlot(Kind::Callback, seconds, nullptr, nullptr);
    H(i).ignoreTimeScale = ignoreTimeScale;
    // The function is the tween's OnComplete, so killing the returned handle before the delay is
    // over cancels the call.
    C(i).onComplete = std::move(fn);
    return HandleOf(i);
}

bool TweenRunner::AddToSequence(uint32_t seq, uint32_t seqGen, uint32_t child, uint32_t childGen,
                                bool join) {
    Hot* s = Find(seq, seqGen);
    Hot* ch = Find(child, childGen);
    if (!s || !ch) {
        Log::Warning("tween sequence: the sequence or the tween has ended");
        return false;
    }
    if (s->kind != Kind::Sequence || s->started) {
        Log::Warning("tween sequence: steps can only be added before the sequence starts");
        return false;
    }
    if (ch->started || ch->nested) {
        Log::Warning("tween sequence: the tween has started or belongs to another sequence");
        return false;
    }
    // Walks from the sequence up through its parents, which also catches a sequence added to
    // itself. A loop here would make the recursive walks over the steps endless.
    for (uint32_t up = seq; up != kNone; up = C(up).parent)
        if (up == child) {
            Log::Warning("tween sequence: a sequence cannot contain itself");
            return false;
        }
    // From here on Advance passes over the tween and Flush and Sweep keep it out of the lists, so
    // it is not stepped both alone and by the sequence. Its own update mode and time scale setting
    // no longer count.
    ch->nested = true;
    Cold& sc = C(seq);
    Cold& cc = C(child);
    cc.parent = seq;
    // Joining to an empty sequence acts as an append, as there is no step to run beside.
    cc.joined = join && sc.lastChild != kNone;
    if (sc.lastChild == kNone)
        sc.firstChild = child;
    else
        C(sc.lastChild).next = child;
    sc.lastChild = child;
    return true;
}

// --- runner: stepping ------------------------------------------------------------------------

void TweenRunner::Advance(UpdateMode mode, float dt, float unscaledDt) {
    // Only the outermost pass may change the lists. If a callback leads to another Advance,
    // flushing or sweeping there would alter a list the outer loop is still walking.
    if (passDepth_ == 0) Flush();
    ++passDepth_;
    std::vector<uint32_t>& list = mode == UpdateMode::Fixed ? fixed_ : normal_;
    // The list does not change during the pass: new tweens wait in pending_.
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = list[k];
        Hot& h = H(i);
        if (h.state != State::Live || h.nested || h.paused || h.mode != mode) continue;
        // A fixed pass gives the same step for both times, so ignoring the time scale matters only
        // in the normal one.
        float d = (h.ignoreTimeScale && mode == UpdateMode::Normal) ? unscaledDt : dt;
        Step(i, d);
    }
    --passDepth_;
    if (passDepth_ == 0) Sweep();
}

void TweenRunner::Flush() {
    for (uint32_t i : pending_) {
        Hot& h = H(i);
        h.inPending = false;
        if (h.state != State::Live || h.nested) continue;
        uint8_t bit = h.mode == UpdateMode::Fixed ? 2 : 1;
        // One bit for each list keeps a tween from being listed twice, as when its mode is changed
        // away and back before a sweep; a second entry would step it twice a frame.
        if (h.listed & bit) continue;
        h.listed |= bit;
        (h.mode == UpdateMode::Fixed ? fixed_ : normal_).push_back(i);
    }
    pending_.clear();
}

void TweenRunner::Sweep() {
    // Keeps the live entries in order and clears the bit of each one dropped. That bit is what
    // Named reads, so it must match the list's contents exactly.
    auto compact = [this](std::vector<uint32_t>& list, UpdateMode mode, uint8_t bit) {
        size_t w = 0;
        for (uint32_t i : list) {
            Hot& h = H(i);
            if (h.state == State::Live && !h.nested && h.mode == mode)
                list[w++] = i;
            else
                h.listed &= static_cast<uint8_t>(~bit);
        }
        list.resize(w);
    };
    compact(normal_, UpdateMode::Normal, 1);
    compact(fixed_, UpdateMode::Fixed, 2);
    // A step of a sequence keeps its slot, and with it the sequence's links, until the whole
    // sequence is freed: freed on its own, its slot could go to a new tween while the sequence
    // still walks its steps, and that tween would be stepped, completed or killed as one.
    size_t w = 0;
    for (uint32_t i : ended_) {
        if (C(i).parent != kNone) continue;  // freed with its sequence
        if (Named(i)) {
            ended_[w++] = i;  // still named by a list: free it at a later sweep
            continue;
        }
        Free(i);
    }
    ended_.resize(w);
}

namespace {
// The target as a node, for the tween kinds that move one. A value tween's owner may be any
// engine object (a component, say), so it is never cast.
SceneNode* NodeOf(Object* target, bool isNodeKind) {
    return isNodeKind ? static_cast<SceneNode*>(target) : nullptr;
}
}  // namespace

bool TweenRunner::MovesNode(Kind kind) {
    return kind != Kind::Value && kind != Kind::Sequence && kind != Kind::Interval &&
           kind != Kind::Callback;
}

// A sequence also counts as named while any of its steps is, because freeing it frees the steps
// too, and a reused step index still in a list would stand for the wrong tween.
bool TweenRunner::Named(uint32_t i) const {
    const Hot& h = H(i);
    if (h.inPending || h.listed) return true;
    if (h.kind == Kind::Sequence)
        for (uint32_t m = C(i).firstChild; m != kNone; m = C(m).next)
            if (Named(m)) return true;
    return false;
}

void TweenRunner::Free(uint32_t i) {
    // Steps have already been passed over in ended_, so this walk is their only way back to free_.
    if (H(i).kind == Kind::Sequence)
        for (uint32_t m = C(i).firstChild; m != kNone;) {
            uint32_t next = C(m).next;
            Free(m);
            m = next;
        }
    if (H(i).state != State::Ended) return;  // never a live step (a sequence ends after them)
    H(i).state = State::Free;
    free_.push_back(i);
}

// Reads the start value on the first step rather than at creation, so a tween that follows another
// in a sequence begins where that one left the target.
void TweenRunner::Start(uint32_t i) {
    Hot& h = H(i);
    Cold& c = C(i);
    h.started = true;
    SceneNode* node = NodeOf(h.target, MovesNode(h.kind));
    float distance = 0;
    switch (h.kind) {
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::LocalScale: {
            Vec3 from = h.kind == Kind::Position        ? node->Position()
                        : h.kind == Kind::LocalPosition ? node->LocalPosition()
                                                        : node->LocalScale();
            Vec3 to = h.relative ? from + Vec3(h.to) : Vec3(h.to);
            h.from = Vec4(from, 0);
            h.to = Vec4(to, 0);
            distance = glm::length(to - from);
            break;
        }
        case Kind::PositionAxis: {
            h.from.x = node->Position()[h.axis];
            if (h.relative) h.to.x += h.from.x;
            distance = std::abs(h.to.x - h.from.x);
            break;
        }
        case Kind::LocalRotation:
        case Kind::LookAt: {
            Quat q0 = h.kind == Kind::LocalRotation ? node->LocalRotation() : node->Rotation();
            Quat q1;
            if (h.kind == Kind::LocalRotation) {
                // Only the final orientation matters, not the number of turns: from 0, a target of
                // 270 degrees about one axis turns 90 degrees the other way.
                q1 = QuatFromEuler(Vec3(h.to));
                // Multiplying on the right applies the extra turn about the node's current local
                // axes.
                if (h.relative) q1 = q0 * q1;
            } else {
                // The direction is taken once, here; the tween does not follow if the node moves
                // later. When the point lies on the node there is no direction, and it keeps its
                // rotation.
                Vec3 dir = Vec3(h.to) - node->Position();
                q1 = glm::length(dir) > 1e-6f ? LookRotation(dir, c.up) : q0;
            }
            q1 = Shortest(q0, q1);
            h.from = FromQuat(q0);
            h.to = FromQuat(q1);
            distance = AngleBetween(q0, q1);
            break;
        }
        case Kind::PunchPosition:
        case Kind::PunchScale:
            h.from =
                Vec4(h.kind == Kind::PunchPosition ? node->LocalPosition() : node->LocalScale(), 0);
            // A punch returns to where it began, so it has no distance to divide by a speed, and
            // its duration stays in seconds.
            h.speedBased = false;
            break;
        case Kind::Value: {
            float v[2] = {0, 0};
            c.get(v);
            h.from = Vec4(v[0], v[1], 0, 0);
            if (h.relative) h.to += h.from;
            distance = glm::length(Vec2(h.to) - Vec2(h.from));
            break;
        }
        case Kind::Sequence:
            c.group = c.firstChild;
            c.groupStarted = false;
            h.speedBased = false;
            break;
        case Kind::Interval:
        case Kind::Callback:
            h.speedBased = false;
            break;
    }
    if (h.speedBased) {
        // Until now duration held units per second. A distance of 6 at speed 3 becomes 2 s; no
        // distance or no speed becomes 0, which ends on this step.
        float speed = h.duration;
        h.duration = speed > 0 ? Sanitize(distance / speed) : 0.0f;
    }
    h.invDuration = h.duration > 0 ? 1.0f / h.duration : 0.0f;
    if (c.onStart) c.onStart();
}

void TweenRunner::Apply(uint32_t i, double time) {
    Hot& h = H(i);
    // A tween of no length goes straight to u = 1, so it still writes its end value.
    float u =
        (h.duration > 0 && time < h.duration) ? static_cast<float>(time) * h.invDuration : 1.0f;
    float e = EvaluateEase(h.ease, u, h.duration, h.easeA, h.easeB);
    SceneNode* node = NodeOf(h.target, MovesNode(h.kind));
    switch (h.kind) {
        case Kind::Position:
            node->SetPosition(glm::mix(Vec3(h.from), Vec3(h.to), e));
            break;
        case Kind::LocalPosition:
            node->SetLocalPosition(glm::mix(Vec3(h.from), Vec3(h.to), e));
            break;
        case Kind::LocalScale:
            node->SetLocalScale(glm::mix(Vec3(h.from), Vec3(h.to), e));
            break;
        case Kind::PositionAxis: {
            // The position is read again at each step and only one component replaced, so
            // something else can move the other two axes meanwhile.
            Vec3 p = node->Position();
            p[h.axis] = e >= 1 ? h.to.x : h.from.x + (h.to.x - h.from.x) * e;
            node->SetPosition(p);
            break;
        }
        case Kind::LocalRotation:
            node->SetLocalRotation(TurnToward(ToQuat(h.from), ToQuat(h.to), e));
            break;
        case Kind::LookAt:
            node->SetRotation(TurnToward(ToQuat(h.from), ToQuat(h.to), e));
            break;
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            const Cold& c = C(i);
            // Vibrato counts swings per second: 10 over 0.5 s makes 5. The small addition keeps a
            // product just under a whole number from losing a swing, and a very short punch still
            // gets one.
            int swings =
                std::max(1, static_cast<int>(std::floor(
                                static_cast<float>(std::max(c.vibrato, 1)) * h.duration + 1e-4f)));
            Vec3 v = Vec3(h.from) +
                     Vec3(h.to) * PunchWave(std::clamp(e, 0.0f, 1.0f), swings, c.elasticity);
            // Ends exactly on the start value, so repeated punches do not let the node drift.
            if (u >= 1) v = Vec3(h.from);
            if (h.kind == Kind::PunchPosition)
                node->SetLocalPosition(v);
            else
                node->SetLocalScale(v);
            break;
        }
        case Kind::Value: {
            float v[2] = {h.from.x + (h.to.x - h.from.x) * e, h.from.y + (h.to.y - h.from.y) * e};
            if (e >= 1) v[0] = h.to.x, v[1] = h.to.y;
            C(i).set(v);
            break;
        }
        case Kind::Sequence:
        case Kind::Interval:
        case Kind::Callback:
            break;
    }
}

void TweenRunner::Step(uint32_t i, double dt) {
    Hot& h = H(i);
    // Checked before Start, which reads from the node. A sequence has no target of its own; its
    // steps are checked as they run.
    if (h.kind != Kind::Sequence && TargetGone(h)) {
        End(i, TweenEnd::TargetDestroyed);
        return;
    }
    if (!h.started) {
        Start(i);
        if (h.state != State::Live) return;  // its OnStart ended it
    }
    if (h.kind == Kind::Sequence) {
        StepSequence(i, dt);
        return;
    }
    double t = h.elapsed + dt;
    // Time beyond the end is dropped for a lone tween; only a sequence carries it over, to its
    // next group.
    if (t + kEps >= h.duration) {
        h.elapsed = h.duration;
        Apply(i, h.duration);
        End(i, TweenEnd::Completed);
    } else {
        h.elapsed = t;
        Apply(i, t);
    }
}

void TweenRunner::StartGroup(uint32_t seq) {
    Cold& c = C(seq);
    c.groupStarted = true;
    c.groupElapsed = 0;
    c.groupDuration = 0;
    for (uint32_t m = c.group; m != kNone && (m == c.group || C(m).joined); m = C(m).next) {
        Hot& mh = H(m);
        if (mh.state != State::Live) continue;
        if (TargetGone(mh)) {
            // One lost target ends the whole sequence, including steps that have not begun.
            EndTree(seq, TweenEnd::TargetDestroyed);
            return;
        }
        if (!mh.started) Start(m);
        if (H(seq).state != State::Live) return;
        // Read after Start, because a speed based step learns its real duration there.
        c.groupDuration = std::max(c.groupDuration, static_cast<double>(mh.duration));
    }
}

// One call can cross several groups. With steps of 0.5 s and 1 s and dt = 0.7, the first group
// gets t = 0.7 and ends having used 0.5, and the loop gives the remaining 0.2 to the second.
void TweenRunner::StepSequence(uint32_t i, double dt) {
    Cold& c = C(i);
    if (std::isfinite(dt)) H(i).elapsed += dt;
    double remaining = dt;
    while (H(i).state == State::Live) {
        if (c.group == kNone) {
            // The whole dt was added above, so the unused part comes off again. An outer sequence
            // reads this elapsed time to learn how much its step really used: 1.4 + 0.3 with 0.2
            // left over gives 1.5.
            if (std::isfinite(remaining)) H(i).elapsed -= remaining;  // time past the end
            End(i, TweenEnd::Completed);
            return;
        }
        if (!c.groupStarted) {
            StartGroup(i);
            continue;  // re-check: a start callback may have ended the sequence
        }
        double t = c.groupElapsed + remaining;
        for (uint32_t m = c.group; m != kNone && (m == c.group || C(m).joined); m = C(m).next) {
            Hot& mh = H(m);
            if (mh.state != State::Live) continue;
            if (mh.kind == Kind::Sequence) {
                // A nested sequence runs on the time this group gives it.
                double before = mh.elapsed;
                // t counts from the start of the group and before is what the nested sequence has
                // already run, so the difference is its share of this step.
                StepSequence(m, std::max(0.0, t - before));
            } else {
                if (TargetGone(mh)) {
                    // Ends this sequence alone; an outer one sees a step that has ended and moves
                    // on to its next group.
                    EndTree(i, TweenEnd::TargetDestroyed);
                    return;
                }
                if (t + kEps >= mh.duration) {
                    mh.elapsed = mh.duration;
                    Apply(m, mh.duration);
                    End(m, TweenEnd::Completed);
                } else {
                    mh.elapsed = t;
                    Apply(m, t);
                }
            }
            if (H(i).state != State::Live) return;
        }
        // A group ends when its longest member has; nested sequences report by ending.
        bool groupDone = t + kEps >= c.groupDuration;
        for (uint32_t m = c.group; groupDone && m != kNone && (m == c.group || C(m).joined);
             m = C(m).next)
            if (H(m).state == State::Live) groupDone = false;
        if (!groupDone) {
            c.groupElapsed = t;
            return;
        }
        // The known group length is only a lower bound when it holds nested sequences, whose real
        // length shows in their elapsed time once they end.
        double used = c.groupDuration;
        for (uint32_t m = c.group; m != kNone && (m == c.group || C(m).joined); m = C(m).next)
            if (H(m).kind == Kind::Sequence) used = std::max(used, H(m).elapsed);
        remaining = std::max(0.0, t - used);
        uint32_t m = c.group;
        // Skips the joined members to reach the next appended step, which opens the next group, or
        // kNone at the end.
        do {
            m = C(m).next;
        } while (m != kNone && C(m).joined);
        c.group = m;
        c.groupStarted = false;
    }
}

void TweenRunner::End(uint32_t i, TweenEnd reason) {
    Hot& h = H(i);
    if (h.state != State::Live) return;
    h.state = State::Ended;
    // The state and generation change before any callback runs, so inside OnComplete the tween's
    // own handle is already inactive and cannot end it twice.
    ++h.generation;
    --liveCount_;
    // The slot is queued here, not put in free_, so a tween made by the callbacks below does not
    // take it while it is still being emptied.
    ended_.push_back(i);
    Cold& c = C(i);
    c.endReason = reason;
    // OnComplete is for a natural end only; waiting coroutines are resumed whatever the reason and
    // find it in their result.
    if (reason == TweenEnd::Completed && c.onComplete) c.onComplete();
    // Resume one at a time: a resumed coroutine may destroy the frames of the others, whose
    // awaiters then unlink themselves from this list.
    while (TweenAwaiter* a = c.waiters) {
        // Unlinked before resuming, since the resumed coroutine may destroy its awaiter at once.
        c.waiters = a->next_;
        a->next_ = nullptr;
        a->linked_ = false;
        a->result_ = reason;
        a->waiting_.resume();
    }
    c.onStart.Reset();
    c.onComplete.Reset();
    c.get.Reset();
    c.set.Reset();
    h.target = nullptr;
    c.owner.reset();  // may free the node: nothing of it is read after this
}

void TweenRunner::EndTree(uint32_t i, TweenEnd reason) {
    if (H(i).state != State::Live) return;
    // Steps end before their sequence, so a coroutine waiting on a step hears of it first; steps
    // that have already ended are left alone.
    if (H(i).kind == Kind::Sequence)
        for (uint32_t m = C(i).firstChild; m != kNone; m = C(m).next) EndTree(m, reason);
    End(i, reason);
}

void TweenRunner::KillAll() {
    // slotCount_ is read again on each turn, so a tween made by a coroutine resumed here is killed
    // as well if it lands in a later slot. Steps are reached through their sequences.
    for (uint32_t i = 0; i < slotCount_; ++i) {
        const Hot& h = H(i);
        if (h.state == State::Live && !h.nested) EndTree(i, TweenEnd::Killed);
    }
}

}  // namespace eng
