#include "harness/RecordedSession.h"

#include <utility>

RecordedSession::RecordedSession(eng::ResourceStore& store, std::optional<uint64_t> seed,
                                 std::optional<Deal> deal)
    : HeadlessSession(store, seed, std::move(deal)),
      recorder_(&Observe(std::make_unique<PlayRecorder>(World()))) {}

PlayRecorder& RecorderOf(HeadlessSession& session) {
    if (PlayRecorder* recorder = session.FindObserver<PlayRecorder>()) return *recorder;
    PlayRecorder& recorder = session.Observe(std::make_unique<PlayRecorder>(session.World()));
    // A scene already on show (the page's first report() call) is watched from now on; before
    // the first load this finds nothing to attach to, and the load attaches it as usual.
    recorder.Attach();
    return recorder;
}
