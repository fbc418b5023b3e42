/*
 * Runs the game with a graphics backend, either in a live window or as a scripted run that saves
 * one frame to a PNG. RunWindow reads the inputs, sets the content root and picks the mode by
 * whether a screenshot path was given. Both modes report a missing display through NoDisplay, and
 * other failures are thrown and caught in RunWindow as exit code 1. A build without the GLES
 * backend gets a RunWindow that only prints the hint and fails.
 */
#include "harness/WindowRun.h"

#include <climits>
#include <cstdio>

#include "harness/HeadlessRun.h"
#include "harness/PlayScript.h"
#include "harness/RecordedSession.h"
#include "harness/TerminalText.h"
#include "session/HeadlessSession.h"

#ifdef SP_HAVE_GLES
#include "platform/backends/gles/GlesRenderer.h"
#include "platform/backends/gles/GlesWindow.h"
#include "platform/backends/gles/MainLoop.h"
#include "platform/backends/gles/RenderTarget.h"
#include "session/WindowSession.h"
#endif
#ifdef SP_HAVE_WEB
#include "session/BrowserPage.h"
#endif

namespace {

constexpr int kScreenshotTailFrames = 60;  // without --frames: one second after the last event
// RunScreenshot adds the tail to the last event's frame as an int; raising the script limit too
// far then fails the build instead of overflowing.
static_assert(kMaxScriptFrame <= INT_MAX - kScreenshotTailFrames,
              "the last event's frame plus the tail");

[[maybe_unused]] void NoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "sortpuzzle: %s; run with --headless, or use scripts/run-game.sh, which "
                 "starts a virtual display\n",
                 why.c_str());
}

}  // namespace

#ifndef SP_HAVE_GLES
int RunWindow(const CommandLine&) {
    NoDisplay("this build has no window backend (GLFW / GLES packages were missing)");
    return 1;
}
#else

namespace {

/// "draw calls by part: backdrop 1 (1 instances), board 9 (...), ...": a batch shared by two
/// parts counts for both (GlesRenderer.h).
void PrintPartProfile(const eng::gles::RenderStats& stats) {
    // Parts with no draw calls are listed as well, so the line has the same parts in the same
    // order on each run.
    std::printf("draw calls by part:");
    for (size_t i = 0; i < eng::kRenderPartCount; ++i)
        std::printf("%s %s %d (%d instances)", i ? "," : "",
                    eng::RenderPartName(static_cast<eng::RenderPart>(i)), stats.partDrawCalls[i],
                    stats.partInstances[i]);
    std::printf("\n");
}

// Plays the script on a recorded session and draws just one frame of it. The PNG and the report
// are written before the exit code is worked out, so a run whose tasks failed still leaves both
// behind.
int RunScreenshot(const CommandLine& cl, eng::ResourceStore& store, RunInputs& in) {
    std::string error;
    eng::gles::GlesWindow::Options options;
    options.width = 16;  // the picture is drawn offscreen at full size
    options.height = 16;
    options.visible = false;
    // Declared ahead of the renderer and the target so that it is destroyed after them: their GL
    // objects need its context for as long as they live.
    auto window = eng::gles::GlesWindow::Open(options, error);
    if (!window) {
        NoDisplay(error);
        return 1;
    }
    RecordedSession session(store, cl.seed, in.deal);
    RequestSnapshots(cl, session);
    if (cl.stage) session.StartAtStage(*cl.stage);
    // Set before the scene loads, so the level is laid out for the picture's size and not for the
    // 16x16 window.
    session.Driver().SetScreenSize(cl.width, cl.height);
    eng::gles::Renderer renderer(store);
    if (!renderer.Ok()) throw SessionError("renderer: " + renderer.Error());
    renderer.LeaveOut(cl.leaveOut);
    eng::gles::RenderTarget target(cl.width, cl.height);
    if (!target.Valid())
        throw SessionError("cannot make a " + std::to_string(cl.width) + "x" +
                           std::to_string(cl.height) + " offscreen picture");
    // An explicit --frames wins even if the script goes on longer. Otherwise a script whose last
    // event is at frame 200 stops at 260, and an empty script stops at 60.
    const int last = cl.frames
                         ? *cl.frames
                         : (in.script.empty() ? 0 : in.script.back().frame) + kScreenshotTailFrames;
    eng::World& world = session.World();
    std::vector<uint8_t> pixels;
    // Added before Load so it is in place for the first frame. The renderer observes every frame
    // the hook runs for, but drawing and reading back happen only on the last one, which spares
    // the others the cost of rendering.
    world.AddFrameHook(eng::frame_order::Renderer, [&] {
        renderer.Observe(world);
        if (world.GetTime().frameCount != last) return;
        target.Bind();
        renderer.Render(world, cl.width, cl.height);
        // Copied to memory at once, since the PNG is written only after the play has ended.
        pixels = target.ReadPixels();
    });
    session.Load(cl.scene);
    session.Play(in.script, last);
    if (pixels.empty()) {  // --frames 0: the scene as loaded, before its first frame
        target.Bind();
        renderer.Render(world, cl.width, cl.height);
        pixels = target.ReadPixels();
    }
    // Written after Play returns, so a run that throws midway leaves no new picture.
    if (!eng::gles::WritePng(cl.screenshot, cl.width, cl.height, pixels, error))
        throw SessionError(error);
    WriteReport(cl, session);
    std::printf("wrote %s: frame %d of scene %s, %dx%d, %d draw calls\n",
                TerminalText(cl.screenshot).c_str(), last, TerminalText(cl.scene).c_str(), cl.width,
                cl.height, renderer.Stats().drawCalls);
    PrintPartProfile(renderer.Stats());
    return PlayedExitCode(session);
}

// Opens the player's window and hands the game to whichever loop drives it: the browser's frame
// callback, or the blocking main loop here.
int RunInteractive(const CommandLine& cl, eng::ResourceStore& store, RunInputs& in) {
    std::string error;
    // The player's window records nothing: the recorder watches from the start only when the
    // command line asks for a report (or snapshots); the web page's report() call gets its
    // own on its first call.
    WindowSession::Hooks hooks;
    // Both hooks hold their own copy of cl, because in the web build the game is moved out of this
    // function and cannot rely on a reference to its arguments.
    hooks.started = [cl](HeadlessSession& session) {
        // Called for its effect alone: the first RecorderOf call makes the recorder, which must
        // happen at the start for the report to cover the whole run.
        if (!cl.reportFile.empty()) RecorderOf(session);
        RequestSnapshots(cl, session);
    };
    hooks.finished = [cl](HeadlessSession& session) { WriteReport(cl, session); };
    auto game = WindowSession::Open(cl, store, in.deal, std::move(hooks), error);
    if (!game) {
        NoDisplay(error);
        return 1;
    }
#ifdef SP_HAVE_WEB
    // The page's frame callback runs it from here on.
    RunInBrowser(std::move(game),
                 [](HeadlessSession& session) { return RecorderOf(session).Report().dump(); });
#else
    // The loop only borrows game by reference; this function keeps owning it until the loop has
    // returned.
    eng::gles::RunMainLoop([&game] { return game->Step(); });
    return 0;
#endif
}

}  // namespace

int RunWindow(const CommandLine& cl) {
    try {
        // Read before any window is opened, so an unusable deal or script ends the run without one
        // appearing.
        RunInputs in = ReadRunInputs(cl);
        eng::ResourceStore& store = eng::ResourceStore::Default();
        if (!cl.contentDir.empty()) store.SetRoot(cl.contentDir);
        return cl.screenshot.empty() ? RunInteractive(cl, store, in) : RunScreenshot(cl, store, in);
    } catch (const std::exception& e) {
        // The message may quote a scene name or a path from the command line, so its control
        // characters are escaped before printing.
        std::fprintf(stderr, "sortpuzzle: %s\n", TerminalText(e.what()).c_str());
        return 1;
    }
}
#endif
