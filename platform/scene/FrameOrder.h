#pragma once
// Where every engine service hooks into the World's frame: its phase and its order inside the
// phase, written once. World.h describes the whole tick; this file is the list of slots.
//
// Hooks of one phase run lower order first; hooks of the same order in the order they were
// added. The numbers leave gaps on purpose, so a new service takes a slot between two
// existing ones without renumbering them. A new service adds its constant here, in its
// phase, with a line on why it sits there, and passes it to World::AddFrameHook; code never
// writes a bare order. Tests may place probes at `slot.order ± 1` to watch a neighbour.
//
// Fixed step (FramePhase::FixedStep, every fixed step of 0.02 s, after component FixedUpdate):
//   FixedTweens 100 · Physics 200 · Physics2D 250 · FixedStreams 300
// After update (FramePhase::AfterUpdate, once a frame, after every component Update):
//   Streams 100 · ResourceLoads 150 · SdkAnswers 160 · LocalAdPlayback 170 · Continuations 200 ·
//   Tweens 300 · UiClicks 400
// Late (FramePhase::Late, after every component LateUpdate):
//   UiLayout 1000 · OnScreenKeyRelease 2000 · ReportSnapshots 3000
// Render (FramePhase::Render):
//   Renderer 100
//
// Where the coming services go:
//   - Outside SDKs (ads, analytics) deliver their answers through SdkAnswerQueue, at
//     SdkAnswers; a service of theirs that needs a pass of its own takes AfterUpdate 170–190.
//   - A service that steps many customers or starts tweens for them: AfterUpdate 210–290,
//     after Continuations and before Tweens, so a tween it starts moves in the same frame.
//   - An ad overlay that must draw above the game: Render 200 onward, after the Renderer.
//   - The web page's frame callback takes no slot: like the native window loop it feeds
//     touches, keys and visibility to the World before calling World::Tick and draws through
//     the Renderer slot; anything the browser needs after drawing goes at Render 200 onward.

namespace eng {

/// The four phases of the frame that take hooks (see World.h for where each runs).
enum class FramePhase { FixedStep, AfterUpdate, Late, Render };

/// A place in the frame: a phase and the order inside it (lower runs first).
struct FrameSlot {
    FramePhase phase;
    int order;
};

namespace frame_order {

// --- fixed step ------------------------------------------------------------------------------
/// Tweens in UpdateMode::Fixed advance first, so physics sees the bodies they moved.
inline constexpr FrameSlot FixedTweens{FramePhase::FixedStep, 100};
/// The physics step, after every FixedUpdate and fixed tween of the step.
inline constexpr FrameSlot Physics{FramePhase::FixedStep, 200};
/// The 2D physics step (Box2D), after the 3D step: forces that FixedUpdate added to a 3D body
/// a 2D body drives reach Box2D in the same step, and fixed tweens have placed kinematic bodies.
inline constexpr FrameSlot Physics2D{FramePhase::FixedStep, 250};
/// EveryFixedUpdate() subscribers, last, so they read the step's settled bodies.
inline constexpr FrameSlot FixedStreams{FramePhase::FixedStep, 300};

// --- after update ----------------------------------------------------------------------------
/// EveryUpdate() subscribers, then due stream timers, first after the component updates.
inline constexpr FrameSlot Streams{FramePhase::AfterUpdate, 100};
/// Completed asynchronous resource loads, before Continuations, so a sequence awaiting a
/// load resumes in the frame the load completes.
inline constexpr FrameSlot ResourceLoads{FramePhase::AfterUpdate, 150};
/// Answers and events of the outside SDKs (SdkAnswerQueue), after resource loads and before
/// Continuations, so a task awaiting an answer resumes in the frame the answer arrives.
inline constexpr FrameSlot SdkAnswers{FramePhase::AfterUpdate, 160};
/// The ad stand-in's running ad (rewarded countdown, Escape closes a card), right after the
/// SDK answers, so an event it publishes reaches waiting tasks in the same frame.
inline constexpr FrameSlot LocalAdPlayback{FramePhase::AfterUpdate, 170};
/// Due async task continuations (Delay, NextFrame and what waits through the scheduler).
inline constexpr FrameSlot Continuations{FramePhase::AfterUpdate, 200};
/// Tweens in UpdateMode::Normal, after Continuations, so a tween that a resumed task
/// starts moves in the same frame.
inline constexpr FrameSlot Tweens{FramePhase::AfterUpdate, 300};
/// UI layout and pointer: button presses and clicks, last, on the frame's settled layout.
inline constexpr FrameSlot UiClicks{FramePhase::AfterUpdate, 400};

// --- late ------------------------------------------------------------------------------------
/// A second UI layout after the late updates, so what is drawn matches where things stand.
inline constexpr FrameSlot UiLayout{FramePhase::Late, 1000};
/// On-screen key buttons let their key go once every update of the frame saw it held.
inline constexpr FrameSlot OnScreenKeyRelease{FramePhase::Late, 2000};

/// The QA report's node snapshots, last: the frame as it will be drawn.
inline constexpr FrameSlot ReportSnapshots{FramePhase::Late, 3000};
// --- render ----------------------------------------------------------------------------------
/// The GLES renderer draws the frame (window, screenshots, render tests).
inline constexpr FrameSlot Renderer{FramePhase::Render, 100};

}  // namespace frame_order
}  // namespace eng
