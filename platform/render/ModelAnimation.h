#pragma once
// Named animation states of a model, as data in its template: AnimationTrack components on
// the model's child nodes hold keyframes of one property for one state; a ModelAnimator on
// the model's root plays a state by name, looped or once, from a start time, moving every
// track of that state below it. Time is the World's scaled time, read in Update.
//
// Rules
// - Play switches at once: the new state's tracks take their pose in the call. A looped state
//   runs until Stop or another play (one of length 0 holds its pose); a once-played state
//   ends when its time reaches its longest track and then holds its last pose.
// - CrossFade(name, looped, seconds) blends from the pose the model stands in to the new
//   state over `seconds` of scaled game time. For every node and property either state
//   animates, the pose is mix(from, to, w) with w = elapsed / seconds (slerp for rotations):
//   `to` is the new state's track, `from` the old state's track, which keeps playing through
//   the fade. Where a state has no track of that node and property, its side is the pose
//   the node had when the fade began. A fade begun during another fade starts from the pose
//   the model stands in then, held still. A fade of 0 s (or less, or not finite) is Play.
// - The new state's own time starts at the CrossFade call, so a once-played state may end
//   while its fade still runs; the fade then goes on to its end on the held last pose.
// - WaitForEnd() awaits the play current at the call. It completes with
//     AnimationEnd::Finished  in the frame a once-played state reaches its end (checked in
//                             that frame's continuation pass, after the animator's Update);
//     AnimationEnd::Looping   at once for a looped state: it has no end to wait for;
//     AnimationEnd::Replaced  when Play or CrossFade starts another play first;
//     AnimationEnd::Stopped   when Stop comes first;
//     AnimationEnd::AnimatorDestroyed when the engine destroys the animator first;
//     AnimationEnd::NotPlaying at once when nothing plays (none yet, or a state no track has).
//   A wait begun after its play ended completes at once with how it ended. It never hangs
//   on a play that has gone. The task keeps no reference to the animator;
//   when the World goes away while it waits, it reads cancelled like every waiting task.
// - A disabled animator (or one on an inactive node) neither moves its tracks nor ends its
//   play; its state time still follows the World's clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/flow/AsyncTask.h"
#include "platform/scene/Component.h"

namespace eng {

template <class T>
class FieldList;
class SceneNode;

/// Keyframes of one property of its own node, for the state named `state`.
class AnimationTrack : public Component {
public:
    std::string state = "Idle";
    /// "position" (local), "rotation" (local Euler degrees) or "scale" (local).
    std::string property = "position";
    /// Seconds from the state's start, ascending; one per value. Between keys the value is
    /// linear (rotations turn the short way); before the first and after the last it holds.
    std::vector<float> times;
    std::vector<Vec3> values;

    /// Length of the track (its last key time), 0 when empty.
    float Duration() const;
    /// Value at `t` seconds; false when the track has no usable keys (none, or lengths differ).
    bool Sample(float t, Vec3& out) const;
    /// Puts the value at `t` on the node; false as Sample.
    bool Apply(float t);

    static bool IsKnownProperty(const std::string& name);
    /// The node's current value of `property` (as Apply writes it); false for unknown names.
    static bool Read(const SceneNode& node, const std::string& property, Vec3& out);
    /// Writes `value` as `property` of the node; false for unknown names.
    static bool Write(SceneNode& node, const std::string& property, const Vec3& value);
    static void DeclareFields(FieldList<AnimationTrack>& f);
};

/// How the play a ModelAnimator::WaitForEnd awaited ended (see the rules above).
enum class AnimationEnd : uint8_t {
    Finished,
    Looping,
    Replaced,
    Stopped,
    AnimatorDestroyed,
    NotPlaying,
};

class ModelAnimator : public Component {
public:
    /// State played from Start when not empty, with `loop` and `startTime`.
    std::string state;
    bool loop = true;
    /// Seconds into the state at which it begins.
    float startTime = 0;

    ~ModelAnimator() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Plays `name` from `startAt` seconds into it; a state no track has plays nothing
    /// (IsPlaying stays false). Tracks take their first pose at once; a running fade ends.
    void Play(const std::string& name, bool looped, float startAt = 0);
    /// Plays `name` as Play does, blending into it over `seconds` of scaled game time.
    void CrossFade(const std::string& name, bool looped, float seconds, float startAt = 0);
    /// Holds every track where it stands (a running fade too).
    void Stop();
    /// Completes when the play current now ends, with how it ended (see the rules above).
    Task<AnimationEnd> WaitForEnd() const;

    /// A state runs: looped ones until Stop or another Play, once-only ones until their end.
    bool IsPlaying() const { return playing_; }
    /// A CrossFade is still blending.
    bool IsBlending() const { return fade_.has_value(); }
    const std::string& CurrentState() const { return current_.name; }
    /// Seconds into the current state (wrapped for loops, held at the end for once).
    float StateTime() const { return stateTime_; }
    /// Longest track of a state below this node, seconds.
    float StateDuration(const std::string& name) const;

    static void DeclareFields(FieldList<ModelAnimator>& f);

private:
    /// What the waiters of one play share with the animator (and all they hold).
    struct PlayRecord {
        bool looped = false;
        bool ended = false;
        AnimationEnd how = AnimationEnd::Finished;
    };
    struct PlayState {
        std::string name;
        bool looped = true;
        double startedAt = 0;  // scaled time of the Play
        float offset = 0;
    };
    /// One node property a fade drives, with its pose when the fade began.
    struct HeldPose {
        std::weak_ptr<SceneNode> node;
        std::string property;
        Vec3 value;
    };
    struct Fade {
        double startedAt = 0;
        float seconds = 0;
        std::optional<PlayState> from;  // the old state, still playing; none: held poses only
        std::vector<HeldPose> held;
    };

    static Task<AnimationEnd> AwaitEnd(std::shared_ptr<PlayRecord> record);
    void Begin(const std::string& name, bool looped, float startAt);
    void EndPlay(AnimationEnd how);
    void Evaluate();
    /// Seconds into `p` now, wrapped or held; `ended` tells a once state reached its end.
    float TimeOf(const PlayState& p, const std::vector<AnimationTrack*>& tracks, bool* ended) const;
    std::vector<AnimationTrack*> Tracks(const std::string& name) const;

    PlayState current_;
    bool playing_ = false;
    float stateTime_ = 0;
    std::shared_ptr<PlayRecord> record_;
    std::optional<Fade> fade_;
};

}  // namespace eng
