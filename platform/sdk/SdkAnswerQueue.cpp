#include "platform/sdk/SdkAnswerQueue.h"

#include <algorithm>
#include <iterator>

#include "platform/scene/World.h"

namespace eng {

SdkAnswerQueue::SdkAnswerQueue(World& world) : world_(world) {
    hook_ = world_.AddFrameHook(frame_order::SdkAnswers, [this] { RunPass(); });
}

SdkAnswerQueue::~SdkAnswerQueue() {
    world_.RemoveFrameHook(hook_);
}

void SdkAnswerQueue::After(int frames, std::function<void()> answer) {
    if (!answer) return;
    queue_.push_back({world_.GetTime().frameCount + std::max(frames, 1), std::move(answer)});
}

void SdkAnswerQueue::Post(std::function<void()> answer) {
    if (!answer) return;
    std::lock_guard<std::mutex> lock(inboxMutex_);
    inbox_.push_back(std::move(answer));
}

size_t SdkAnswerQueue::Waiting() const {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    return queue_.size() + inbox_.size();
}

void SdkAnswerQueue::RunPass() {
    const int64_t now = world_.GetTime().frameCount;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        for (auto& fn : inbox_) queue_.push_back({now, std::move(fn)});
        inbox_.clear();
    }
    // Take this frame's due answers out first: an answer may queue more (they wait for a
    // later frame) or throw (the rest stay queued for the next pass).
    std::vector<Answer> due;
    auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                       [now](const Answer& a) { return a.dueFrame > now; });
    std::move(split, queue_.end(), std::back_inserter(due));
    queue_.erase(split, queue_.end());
    for (size_t i = 0; i < due.size(); ++i) {
        auto fn = std::move(due[i].fn);
        try {
            fn();
        } catch (...) {
            // The rest were due first: they go in front, due in the next pass.
            std::vector<Answer> rest;
            for (size_t j = i + 1; j < due.size(); ++j) rest.push_back({now, std::move(due[j].fn)});
            queue_.insert(queue_.begin(), std::make_move_iterator(rest.begin()),
                          std::make_move_iterator(rest.end()));
            throw;
        }
    }
}

}  // namespace eng
