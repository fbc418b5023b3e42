#include "session/WindowSession.h"

#include <cstdio>

#include "session/LoadErrorCard.h"

#ifdef SP_HAVE_WEB
#include "platform/backends/web/CanvasFit.h"
#endif
#ifdef SP_HAVE_OPENAL
#include "platform/backends/openal/OpenAlAudioDevice.h"
#endif

std::unique_ptr<WindowSession> WindowSession::Open(const CommandLine& cl, eng::ResourceStore& store,
                                                   const std::optional<Deal>& deal, Hooks hooks,
                                                   std::string& noDisplay) {
    eng::gles::GlesWindow::Options options;
    options.width = cl.width;
    options.height = cl.height;
    // A window wider than the portrait design (a desktop, a phone on its side) keeps the
    // game in a centred portrait column with the backdrop at its sides.
    options.maxAspect = HeadlessSession::kDesignWidth / HeadlessSession::kDesignHeight;
    // Multisampling quadruples what a software renderer draws: without it the window at 60
    // frames a second takes half the CPU under a virtual display (scripts/measure-window-cpu.sh).
    options.softwareSamples = 0;
#ifdef SP_HAVE_WEB
    options.samples = eng::web::CanvasFit::PreferredSamples(options.samples);
#endif
    auto window = eng::gles::GlesWindow::Open(options, noDisplay);
    if (!window) return nullptr;
    std::unique_ptr<WindowSession> game(
        new WindowSession(cl, store, deal, std::move(hooks), std::move(window)));
    std::printf("Sort Puzzle on %s. Keys: S start, R restart, A O M dev keys.\n",
                game->window_->Describe().c_str());
    return game;
}

WindowSession::WindowSession(const CommandLine& cl, eng::ResourceStore& store,
                             const std::optional<Deal>& deal, Hooks hooks,
                             std::unique_ptr<eng::gles::GlesWindow> window)
    : cl_(cl), hooks_(std::move(hooks)), window_(std::move(window)) {
    session_ = std::make_unique<HeadlessSession>(store, cl.seed, deal);
    if (hooks_.started) hooks_.started(*session_);
    if (cl.stage) session_->StartAtStage(*cl.stage);
    eng::World& world = session_->World();
#ifdef SP_HAVE_OPENAL
    // Sound through the default device; a machine without one plays silently.
    eng::openal::InstallAudio(world);
#endif
    renderer_ = std::make_unique<eng::gles::Renderer>(store);
    if (!renderer_->Ok()) throw SessionError("renderer: " + renderer_->Error());
    renderer_->LeaveOut(cl.leaveOut);  // QA only: a player's command line leaves nothing out
    loop_ = std::make_unique<eng::gles::WindowLoop>(
        *window_, world, *renderer_,
        cl.unpaced ? eng::gles::WindowLoop::Pacing::None : eng::gles::WindowLoop::kDefaultPacing);
    // A level that does not load keeps the window open on an error card.
    ShowingLoadErrors(world, [&] { session_->Load(cl.scene); });
}

WindowSession::~WindowSession() = default;

bool WindowSession::Step() {
    if (finished_) return false;
    bool goOn = !cl_.frames || loop_->Frames() < *cl_.frames;
    // A reload that fails in this frame's tick shows the card; the next frame draws it.
    if (goOn) ShowingLoadErrors(session_->World(), [&] { goOn = loop_->Step(); });
    if (!goOn) Finish();
    return goOn;
}

void WindowSession::Finish() {
    finished_ = true;
    if (hooks_.finished) hooks_.finished(*session_);
}
