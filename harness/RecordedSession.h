#pragma once
// The game session with the QA recorder watching it: what the headless runs, the screenshot
// mode and the scene-level tests that read the report play through. A player's run (the
// window without --report, the web page) makes a plain HeadlessSession and gets a recorder
// only when something asks for the report (RecorderOf).

#include <cstdint>
#include <memory>
#include <optional>

#include "harness/PlayRecorder.h"
#include "session/HeadlessSession.h"

/// A HeadlessSession whose recorder watches from its start, before the first load.
class RecordedSession : public HeadlessSession {
public:
    explicit RecordedSession(eng::ResourceStore& store, std::optional<uint64_t> seed = {},
                             std::optional<Deal> deal = {});

    PlayRecorder& Recorder() { return *recorder_; }

private:
    PlayRecorder* recorder_;  ///< owned by the session
};

/// The session's recorder. A session without one gets one now, attached to the scene on show:
/// its events then start at this call (the rest of the report reads the World as it is).
PlayRecorder& RecorderOf(HeadlessSession& session);
