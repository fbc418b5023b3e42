// Task failures in a QA run: recorded in the report's "errors" and on stderr even with the
// game's log switched off (as the game switches it a frame after start), and the run's exit
// code says so.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "harness/HeadlessRun.h"
#include "harness/RecordedSession.h"
#include "platform/core/Log.h"
#include "platform/flow/AsyncTask.h"
#include "session/HeadlessSession.h"

namespace {

eng::AsyncTask FailNextFrame(std::string why) {
    co_await eng::NextFrame();
    throw std::runtime_error(why);
}

TEST(TaskErrors, AFailedTaskIsRecordedWithTheLogOffAndTheRunExitsThree) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 1);
    session.Load("Ingame");
    session.Run(2);
    EXPECT_EQ(session.Recorder().Report()["errors"], nlohmann::json::array());
    EXPECT_EQ(PlayedExitCode(session), 0);

    eng::Log::SetEnabled(false);
    ::testing::internal::CaptureStderr();
    FailNextFrame("the jar is gone").Forget();
    session.Run(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    eng::Log::SetEnabled(true);

    EXPECT_EQ(err, "sortpuzzle: a task failed in frame 3 (std::runtime_error): the jar is gone\n");
    EXPECT_EQ(session.Recorder().Report()["errors"],
              (nlohmann::json{
                  {{"frame", 3}, {"task", "std::runtime_error"}, {"message", "the jar is gone"}}}));
    EXPECT_EQ(PlayedExitCode(session), kTaskErrorsExit);
    EXPECT_EQ(kTaskErrorsExit, 3);
}

TEST(TaskErrors, TheTestHookStillSeesFailuresBesideTheRecorder) {
    eng::ResourceStore store(SP_SOURCE_DIR "/content");
    RecordedSession session(store, 1);
    eng::TaskErrorCapture capture;
    ::testing::internal::CaptureStderr();
    FailNextFrame("once").Forget();
    session.Run(1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"once"}));
    EXPECT_EQ(session.Recorder().TaskErrors().size(), 1u);
}

}  // namespace
