#include "harness/RecordedSession.h"

#include <utility>

RecordedSession::RecordedSession(eng::ResourceStore& store, std::optional<uint64_t> seed,
                                 std::optional<Deal> deal)
    : HeadlessSession(store, seed, std::move(deal)),
      recorder_(&Observe(std::make_unique<PlayRecorder>(World()))) {}

PlayRecorder& RecorderOf(HeadlessSession& session) {
    if (PlayRecorder* recorder = session.FindObserver<PlayRecorder>()) return *recorder;
    PlayRecorder& recorder = session.Observe(std::make_unique<PlayRecorder>(session.World()));
    if (!session.World().ActiveSceneName().empty()) recorder.Attach();
    return recorder;
}
