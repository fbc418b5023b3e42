#pragma once
// Where the answers and events of outside SDKs reach the game: on the main thread, inside the
// frame loop, never within the call that asked. A World service:
// World::Service<SdkAnswerQueue>().
//
// Timing: answers run in frame step 7 at frame_order::SdkAnswers (platform/scene/FrameOrder.h:
// after the per-frame streams and resource loads, before the async continuations, so a task
// awaiting an answer resumes in the frame the answer comes). After(n, f) made in frame F runs f in
// frame F + n (between two frames: n frames after the last one ran); answers due in the same frame
// run in the order they were queued. An answer queued by an answer waits for the next frame at the
// earliest. An exception from an answer leaves Tick; the answers after it run in the next frame.
//
// Threads: a real SDK that calls back on a thread of its own hands its answer over with
// Post, which any thread may call while the World lives (an adapter stops its SDK's
// callbacks before it is destroyed). Everything else is main-thread only.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class World;

class SdkAnswerQueue {
public:
    explicit SdkAnswerQueue(World& world);
    ~SdkAnswerQueue();
    SdkAnswerQueue(const SdkAnswerQueue&) = delete;
    SdkAnswerQueue& operator=(const SdkAnswerQueue&) = delete;

    /// Runs `answer` on the main thread `frames` frames from now (less than 1 counts as 1).
    void After(int frames, std::function<void()> answer);
    /// From any thread: runs `answer` in the next answer pass on the main thread.
    void Post(std::function<void()> answer);
    /// Answers queued and not yet run.
    size_t Waiting() const;

private:
    void RunPass();

    struct Answer {
        int64_t dueFrame;
        std::function<void()> fn;
    };
    World& world_;
    int hook_ = 0;
    std::vector<Answer> queue_;  // in queuing order
    mutable std::mutex inboxMutex_;
    std::vector<std::function<void()>> inbox_;  // from Post
};

}  // namespace eng
