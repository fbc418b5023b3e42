#pragma once
// The level flow's events for the features around a level (the ad and analytics flows listen,
// and the jar layout): a stage began, was cleared, was restarted, is being left for the next
// one; and how much of the screen's bottom the board must leave free (the banner ad).
// Persistent, so a manager that lives across levels subscribes once; a level's component
// subscribes with AddTo(*this) and is dropped with its level.

#include "framework/ZKSingletonBehaviour.h"
#include "platform/flow/EventStream.h"
#include "platform/serialize/ComponentRegistry.h"

class LevelFlowEvents : public ZKSingletonBehaviour<LevelFlowEvents> {
public:
    /// The stage number, once its board is dealt (before the opening effect plays).
    eng::EventStream<int>& OnLevelStarted() { return onLevelStarted_; }
    /// The stage number, when the clear popup shows (the clear animation has ended).
    eng::EventStream<int>& OnLevelCleared() { return onLevelCleared_; }
    /// The stage number, when the player restarts it (before the reload).
    eng::EventStream<int>& OnLevelRetried() { return onLevelRetried_; }
    /// The stage just cleared, when Next is pressed (before the stage number advances and
    /// the next level loads).
    eng::EventStream<int>& OnNextPressed() { return onNextPressed_; }

    /// Design pixels (of the 640 x 1136 screen) at the bottom the board leaves free; 0 at
    /// first. Setting a new value publishes it; the board lays itself out above it.
    float ReservedBottom() const { return reservedBottom_; }
    void SetReservedBottom(float designPixels) {
        if (designPixels == reservedBottom_) return;
        reservedBottom_ = designPixels;
        onReservedBottomChanged_.Publish(designPixels);
    }
    eng::EventStream<float>& OnReservedBottomChanged() { return onReservedBottomChanged_; }

    static void DeclareFields(eng::FieldList<LevelFlowEvents>& f) { DeclareSingletonFields(f); }

private:
    eng::EventStream<int> onLevelStarted_, onLevelCleared_, onLevelRetried_, onNextPressed_;
    eng::EventStream<float> onReservedBottomChanged_;
    float reservedBottom_ = 0;
};
