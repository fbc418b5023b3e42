#pragma once
// Named animation states of a model, as data in its template: AnimationTrack components on
// the model's child nodes hold keyframes of one property for one state; a ModelAnimator on
// the model's root plays a state by name, looped or once, from a start time, moving every
// track of that state below it. Time is the World's scaled time, read in Update.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace eng {

template <class T>
class FieldList;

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
    static void DeclareFields(FieldList<AnimationTrack>& f);
};

class ModelAnimator : public Component {
public:
    /// State played from Start when not empty, with `loop` and `startTime`.
    std::string state;
    bool loop = true;
    /// Seconds into the state at which it begins.
    float startTime = 0;

    void Start() override;
    void Update() override;

    /// Plays `name` from `startAt` seconds into it; a state no track has plays nothing
    /// (IsPlaying stays false). Tracks take their first pose at once.
    void Play(const std::string& name, bool looped, float startAt = 0);
    void Stop();
    /// A state runs: looped ones until Stop or another Play, once-only ones until their end.
    bool IsPlaying() const { return playing_; }
    const std::string& CurrentState() const { return current_; }
    /// Seconds into the current state (wrapped for loops, held at the end for once).
    float StateTime() const { return stateTime_; }
    /// Longest track of a state below this node, seconds.
    float StateDuration(const std::string& name) const;

    static void DeclareFields(FieldList<ModelAnimator>& f);

private:
    void Evaluate();
    std::vector<AnimationTrack*> Tracks(const std::string& name) const;
    std::string current_;
    bool looped_ = true;
    bool playing_ = false;
    double startedAt_ = 0;  // scaled time of Play
    float offset_ = 0;
    float stateTime_ = 0;
};

}  // namespace eng
