#pragma once
// The tween library: timed changes of node transforms and of any value, sequences of them,
// and awaiting their end from a coroutine. All state of one World lives in its TweenRunner
// service (world.Service<TweenRunner>()); eng::Tween (Tween.h) is the short form on
// World::Current().
//
// Rules
// - Ease: a tween that sets none uses Ease::OutQuad (kDefaultEase). OutBack's overshoot
//   defaults to 1.70158, InOutElastic's amplitude to 1 and period to Penner's 0.45 x the
//   duration. A period given is in seconds (the tween's own time units), so an elastic wobble
//   runs at the same speed in a short tween as in a long one.
// - Playing: a tween plays from the moment it is made. Its first step is the first pass of
//   its update mode that begins after it was made; that first step takes the start value
//   (the node's transform or the getter, as it is then), runs OnStart and then advances by the
//   pass's full delta. A tween made in a component Update is therefore first moved in the same
//   frame's tween pass (frame_order::Tweens) by that frame's deltaTime; one made while
//   a pass runs (in a callback, or by a coroutine the pass resumed) first moves in the next
//   pass. Settings (ease, speed base, update mode, relative) count until the first step.
// - Update modes: UpdateMode::Normal steps on scaled time at frame_order::Tweens
//   (FrameOrder.h); SetIgnoreTimeScale(true) makes it use unscaled real time instead.
//   UpdateMode::Fixed steps by Time::kFixedDeltaTime in every fixed step, at
//   frame_order::FixedTweens.
// - Duration: seconds, or with SetSpeedBased() units per second: the duration becomes
//   distance / speed, measured when the tween starts (world units for moves and scales, degrees
//   for rotations, the value's own units for To). A speed <= 0, or a duration that is negative
//   or not finite, counts as 0: such a tween ends on its first step. Punches ignore the speed
//   base. Time past the end is not lost: a sequence carries it into the next step.
// - End: at its end a tween writes exactly its end value (for punches: exactly the start),
//   then runs OnComplete, then resumes every coroutine awaiting it. Complete() does the same
//   at once from wherever the tween stands (starting it first if it had not started): the
//   completion callback runs exactly once. Kill() stops it where it stands and runs no
//   callback. Both do nothing on a tween that has ended. A handle reads !IsActive() from the
//   moment its tween ended, also inside its own OnComplete.
// - Targets: a tween of a node keeps the node's C++ object alive (a Ref) until it ends and
//   checks before each write that the engine has not destroyed it. A destroyed target ends
//   the tween silently: no write, no callbacks; awaiting coroutines resume with
//   TweenEnd::TargetDestroyed. To() may be given an owner object with the same effect; a
//   getter/setter without owner must stay valid while the tween runs.
// - Sequences: Append adds a step after everything added so far; Join runs a tween together
//   with the step appended last (it starts with it; the next Append waits for the longest);
//   AppendInterval adds a pause; AppendCallback adds a call. A nested tween starts (takes its
//   start value, runs OnStart) when the sequence reaches it, so a move appended after another
//   starts where the first ended. Only tweens that have not started and belong to no sequence
//   can be added, and only to a sequence that has not started; anything else is refused with a
//   warning in the log. A nested tween belongs to its sequence: Kill/Complete/Pause on its own
//   handle are ignored, but its OnStart/OnComplete run and it can be awaited. Complete() on a
//   sequence plays every remaining step to its end in order, with all their callbacks. Kill()
//   on a sequence kills its nested tweens. A destroyed target in any nested tween ends the whole
//   sequence silently. SetEase on a sequence is ignored (each step has its own ease), and
//   nested tweens follow their sequence's update mode and time scale, not their own.
// - Rotation (LocalRotate): the end orientation is QuatFromEuler(angles) and the turn takes the
//   short way to it (never more than half a turn): angles (0, 1080, 0) from identity don't turn.
//   LookAt turns the world rotation to LookRotation(point - position, up), both read at start.
// - Punch: the value swings from its start toward start + punch, back through the start to the
//   other side (scaled by elasticity 0..1) and so on, each swing smaller, and ends exactly at the
//   start. The number of swings is vibrato x duration rounded down, at least 1: vibrato 1 over
//   0.4 s swings once toward the offset and back. The offset is always from the start value, so
//   SetRelative changes nothing for punches. Position punches move the local position.
// - SetRelative(true) on other tweens: the end value is start + the given value.
// - Callbacks and getters are SmallFunctions (at most 48 bytes of capture, no heap). Making,
//   completing and killing tweens allocates nothing once the pools have grown to the number of
//   tweens alive at once (the finished steps of a running sequence count: a step keeps its slot
//   until its whole sequence has ended, so no new tween can be taken for one of its steps).
// - Delayed calls (DelayedCall) run on unscaled real time unless told otherwise.
// - Callbacks and resumed coroutines may make, kill and complete any tween, this one included;
//   additions and removals take effect in the runner's lists after the running pass.
// - When the World (and with it the runner) goes away, waiting coroutines are not resumed:
//   the runner destroys their frames (a task reads cancelled), as the task scheduler does.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/flow/Coroutine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SmallFunction.h"

namespace eng {

class World;
class SceneNode;
class TweenRunner;
class TweenSequence;

enum class UpdateMode : uint8_t {
    Normal,  ///< per frame, after component updates (frame_order::Tweens)
    Fixed,   ///< per fixed step of 0.02 s (frame_order::FixedTweens)
};

/// How a tween ended, as an awaiting coroutine learns it.
enum class TweenEnd : uint8_t {
    Completed,        ///< reached its end or Complete() was called
    Killed,           ///< Kill() (or its sequence was killed, or the World's KillAll)
    TargetDestroyed,  ///< the engine destroyed its node or owner
    NotRunning,       ///< the handle named no running tween when it was awaited
};

using TweenCallback = SmallFunction<void()>;

namespace detail {
/// Table of live runners. A handle names its runner by table entry and serial number, so a
/// handle that outlives its World reads as inactive instead of touching freed memory, and
/// copying handles costs no reference counting.
struct RunnerEntry {
    TweenRunner* runner = nullptr;
    uint32_t serial = 0;
};
inline constexpr int kMaxRunners = 256;
extern RunnerEntry g_runners[kMaxRunners];
inline TweenRunner* ResolveRunner(uint16_t entry, uint32_t serial) {
    const RunnerEntry& e = g_runners[entry];
    return (serial != 0 && e.serial == serial) ? e.runner : nullptr;
}
}  // namespace detail

/// Awaiter of a tween: `co_await handle` resumes the coroutine when the tween completes, is
/// killed or loses its target (never later than that; at once if it is not running).
/// Yields a TweenEnd. Works with any coroutine type; resumption happens inside the call that
/// ended the tween (a tween pass, Complete() or Kill()).
class TweenAwaiter {
public:
    TweenAwaiter(TweenRunner* runner, uint32_t index, uint32_t generation)
        : runner_(runner), index_(index), generation_(generation) {}
    TweenAwaiter(const TweenAwaiter&) = delete;
    TweenAwaiter& operator=(const TweenAwaiter&) = delete;
    ~TweenAwaiter();

    bool await_ready() const noexcept;
    bool await_suspend(coro::coroutine_handle<> h) noexcept;
    TweenEnd await_resume() const noexcept { return result_; }

private:
    friend class TweenRunner;
    TweenRunner* runner_;
    uint32_t index_, generation_;
    coro::coroutine_handle<> waiting_{};
    TweenAwaiter* next_ = nullptr;
    bool linked_ = false;
    TweenEnd result_ = TweenEnd::NotRunning;
};

/// A running tween or sequence, by pool index and generation: cheap to copy, reads inactive
/// once its tween ended (the slot may be reused; the generation tells them apart). The
/// setters return *this for chaining and do nothing on an inactive handle.
class TweenHandle {
public:
    TweenHandle() = default;

    /// True from creation until the tween ended (completed, killed, target destroyed).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    /// Jumps to the end (starting first if needed) and runs the completion callback once.
    void Complete();
    /// Stops where it stands; no callback runs. Awaiting coroutines resume with Killed.
    void Kill();
    /// Resumes a paused tween (tweens play from creation).
    TweenHandle& Play();
    /// Freezes the tween where it stands until Play().
    TweenHandle& Pause();

    /// Ease with its parameters; `a`/`b` left NaN take the curve's defaults (see Ease.h).
    TweenHandle& SetEase(Ease ease, float a = kUnset, float b = kUnset);
    /// The duration argument is a speed in units (degrees) per second; see the header rules.
    TweenHandle& SetSpeedBased(bool on = true);
    TweenHandle& SetUpdate(UpdateMode mode);
    TweenHandle& SetIgnoreTimeScale(bool on = true);
    TweenHandle& SetRelative(bool on = true);
    /// Runs once, at the tween's first step, after the start value was taken.
    TweenHandle& OnStart(TweenCallback fn);
    /// Runs once when the tween reaches its end or is completed; never after Kill.
    TweenHandle& OnComplete(TweenCallback fn);

    /// Duration in seconds once started (speed-based ones know it only then), else the
    /// duration given (or the speed). 0 for an inactive handle.
    float Duration() const;
    /// Seconds advanced so far.
    float Elapsed() const;

    TweenAwaiter operator co_await() const { return Await(); }
    TweenAwaiter Await() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.serial_ == b.serial_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

    static constexpr float kUnset = __builtin_nanf("");

protected:
    friend class TweenRunner;
    friend class TweenSequence;
    TweenHandle(uint16_t entry, uint32_t serial, uint32_t index, uint32_t gen)
        : serial_(serial), index_(index), generation_(gen), entry_(entry) {}
    TweenRunner* Runner() const { return detail::ResolveRunner(entry_, serial_); }

    uint32_t serial_ = 0, index_ = 0, generation_ = 0;
    uint16_t entry_ = 0;
};

/// A timeline of tweens, intervals and callbacks (see the header rules).
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    /// Adds `t` after everything added so far.
    TweenSequence& Append(const TweenHandle& t);
    /// Runs `t` together with the step appended last (from the start if nothing was).
    TweenSequence& Join(const TweenHandle& t);
    /// Adds a pause of `seconds` after everything added so far.
    TweenSequence& AppendInterval(float seconds);
    /// Adds a call after everything added so far.
    TweenSequence& AppendCallback(TweenCallback fn);

private:
    friend class TweenRunner;
    using TweenHandle::TweenHandle;
};

/// The tween state of one World: pooled tween slots and the two update passes. At most
/// detail::kMaxRunners runners (Worlds with tweens) can be alive at once; one more throws
/// std::runtime_error.
class TweenRunner {
public:
    explicit TweenRunner(World& world);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // --- node tweens; a null or destroyed node gives an inactive handle ---------------------
    /// World position to `to`.
    TweenHandle Move(SceneNode* node, const Vec3& to, float seconds);
    /// Local position to `to`.
    TweenHandle LocalMove(SceneNode* node, const Vec3& to, float seconds);
    /// One axis (0 x, 1 y, 2 z) of the world position to `to`; the other axes are left alone.
    /// An axis outside 0..2 gives an inactive handle.
    TweenHandle MoveAxis(SceneNode* node, int axis, float to, float seconds);
    /// Local rotation to QuatFromEuler(degrees), the short way round.
    TweenHandle LocalRotate(SceneNode* node, const Vec3& degrees, float seconds);
    /// Turns the node's forward toward `point` with `up` as its up hint (world rotation).
    TweenHandle LookAt(SceneNode* node, const Vec3& point, float seconds,
                       const Vec3& up = axis::Up);
    /// Local scale to `to`.
    TweenHandle Scale(SceneNode* node, const Vec3& to, float seconds);
    /// Punch of the local position by `punch` (see the header rules).
    TweenHandle PunchPosition(SceneNode* node, const Vec3& punch, float seconds, int vibrato = 10,
                              float elasticity = 1);
    /// Punch of the local scale by `punch`.
    TweenHandle PunchScale(SceneNode* node, const Vec3& punch, float seconds, int vibrato = 10,
                           float elasticity = 1);

    // --- values through a getter and a setter ----------------------------------------------
    /// Any float. `owner`, when given, is the lifetime guard (see the header rules).
    template <class Get, class Set>
    TweenHandle To(Get get, Set set, float end, float seconds, Ref<Object> owner = {}) {
        float e[2] = {end, 0};
        return MakeValue(1, SmallFunction<void(float*)>([g = std::move(get)](float* out) mutable {
                             out[0] = g();
                         }),
                         SmallFunction<void(const float*)>(
                             [s = std::move(set)](const float* v) mutable { s(v[0]); }),
                         e, seconds, std::move(owner));
    }
    /// Any Vec2, for example a UI rect's anchored position.
    template <class Get, class Set>
    TweenHandle To(Get get, Set set, const Vec2& end, float seconds, Ref<Object> owner = {}) {
        float e[2] = {end.x, end.y};
        return MakeValue(2, SmallFunction<void(float*)>([g = std::move(get)](float* out) mutable {
                             Vec2 v = g();
                             out[0] = v.x;
                             out[1] = v.y;
                         }),
                         SmallFunction<void(const float*)>(
                             [s = std::move(set)](const float* v) mutable { s(Vec2(v[0], v[1])); }),
                         e, seconds, std::move(owner));
    }

    // --- timelines and timers ---------------------------------------------------------------
    /// An empty sequence; fill it before its first step.
    TweenSequence Sequence();
    /// Calls `fn` after `seconds` of real time (scaled time with ignoreTimeScale false).
    TweenHandle DelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale = true);

    /// Kills every tween (no callbacks).
    void KillAll();
    /// Tweens alive (started or waiting for their first step), nested ones included.
    int ActiveCount() const { return liveCount_; }

    /// One update pass by `dt` seconds: the frame hooks call this; tests and benchmarks may too.
    /// Normal-mode tweens that ignore the time scale advance by `unscaledDt`.
    void Advance(UpdateMode mode, float dt, float unscaledDt);

private:
    friend class TweenHandle;
    friend class TweenSequence;
    friend class TweenAwaiter;

    enum class Kind : uint8_t {
        Position,
        LocalPosition,
        PositionAxis,
        LocalRotation,
        LookAt,
        LocalScale,
        PunchPosition,
        PunchScale,
        Value,
        Sequence,
        Interval,
        Callback,
    };
    enum class State : uint8_t { Free, Live, Ended };
    static constexpr uint32_t kNone = 0xffffffffu;

    // What a step touches; the rest lives in Cold.
    struct Hot {
        uint32_t generation = 1;
        State state = State::Free;
        Kind kind = Kind::Position;
        Ease ease = kDefaultEase;
        UpdateMode mode = UpdateMode::Normal;
        bool started = false, paused = false, speedBased = false, relative = false;
        bool ignoreTimeScale = false, nested = false;
        bool inPending = false;  // named in pending_
        uint8_t listed = 0;      // named in normal_ (bit 1) / fixed_ (bit 2)
        uint8_t axis = 0, dims = 0;
        float duration = 0, invDuration = 0;  // invDuration set at start
        float easeA = 0, easeB = 0;
        double elapsed = 0;
        Object* target = nullptr;  // kept alive by Cold::owner
        Vec4 from{0}, to{0};       // vectors in xyz; quaternions as (x, y, z, w)
    };
    struct Cold {
        std::shared_ptr<Object> owner;
        TweenCallback onStart, onComplete;
        SmallFunction<void(float*)> get;
        SmallFunction<void(const float*)> set;
        Vec3 up{0, 1, 0};
        int vibrato = 10;
        float elasticity = 1;
        TweenAwaiter* waiters = nullptr;
        // sequence links
        uint32_t parent = kNone, firstChild = kNone, lastChild = kNone, next = kNone;
        uint32_t group = kNone;  // sequence: first step of the running group
        bool joined = false;     // nested: starts with the previous step
        bool groupStarted = false;
        double groupElapsed = 0, groupDuration = 0;
        TweenEnd endReason = TweenEnd::Completed;
    };

    static constexpr uint32_t kChunkBits = 8, kChunkSize = 1u << kChunkBits;
    Hot& H(uint32_t i) { return hot_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    const Hot& H(uint32_t i) const { return hot_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    Cold& C(uint32_t i) { return cold_[i >> kChunkBits][i & (kChunkSize - 1)]; }
    const Cold& C(uint32_t i) const { return cold_[i >> kChunkBits][i & (kChunkSize - 1)]; }

    /// Slot of a live tween named by (index, generation), or nullptr.
    Hot* Find(uint32_t index, uint32_t generation);
    const Hot* Find(uint32_t index, uint32_t generation) const;
    uint32_t NewSlot(Kind kind, float duration, Object* target, std::shared_ptr<Object> owner);
    TweenHandle HandleOf(uint32_t i);
    TweenHandle MakeNode(Kind kind, SceneNode* node, const Vec4& to, float seconds);
    TweenHandle MakeValue(int dims, SmallFunction<void(float*)> get,
                          SmallFunction<void(const float*)> set, const float* end, float seconds,
                          Ref<Object> owner);

    bool TargetGone(const Hot& h) const { return h.target && h.target->IsDestroyed(); }
    /// Kinds whose target is a SceneNode (the others keep an owner of any type, or none).
    static bool MovesNode(Kind kind);
    void Start(uint32_t i);
    void Apply(uint32_t i, double time);
    /// Advances a top-level tween or a sequence by dt (infinity completes it).
    void Step(uint32_t i, double dt);
    void StepSequence(uint32_t i, double dt);
    void StartGroup(uint32_t seq);
    /// Ends a live slot: writes nothing, fires OnComplete when completed, resumes waiters.
    void End(uint32_t i, TweenEnd reason);
    /// Ends a sequence and every nested slot still live with `reason` (no callbacks).
    void EndTree(uint32_t i, TweenEnd reason);
    bool AddToSequence(uint32_t seq, uint32_t seqGen, uint32_t child, uint32_t childGen, bool join);
    void Flush();
    void Sweep();
    /// A slot of this tree (a sequence and its steps) is still named by pending_ or a list.
    bool Named(uint32_t i) const;
    /// Frees an ended top-level tween with every step below it.
    void Free(uint32_t i);

    World& world_;
    uint16_t entry_ = 0;
    uint32_t serial_ = 0;
    std::vector<std::unique_ptr<Hot[]>> hot_;
    std::vector<std::unique_ptr<Cold[]>> cold_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pending_;  // made since the last pass began
    std::vector<uint32_t> normal_, fixed_;
    std::vector<uint32_t> ended_;  // ended slots to free after the pass
    uint32_t slotCount_ = 0;
    int liveCount_ = 0;
    int passDepth_ = 0;
    int hookFixed_ = 0, hookNormal_ = 0;
};

}  // namespace eng
