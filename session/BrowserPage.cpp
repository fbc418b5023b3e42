/*
 * Runs the game inside the browser's frame loop and answers two calls from page script.
 * RunInBrowser fills the global page before it starts the loop, so the step callback finds it set.
 * The exports also cope with a call that comes too early: the report is then "null", and storing a
 * stage returns 0 while there is no game manager.
 */
#include "session/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "framework/ZKGameManager.h"
#include "levelflow/LevelStage.h"
#include "platform/backends/web/BrowserTouches.h"
#include "platform/backends/web/CanvasFit.h"
#include "platform/backends/web/PageVisibility.h"
#include "platform/backends/web/WebMainLoop.h"

namespace {

struct Page {
    std::unique_ptr<WindowSession> game;
    PageReport report;
    eng::web::CanvasFit fit;
    eng::web::BrowserTouches touches;
    eng::web::PageVisibility visibility;
    bool firstFrameTold = false;

    // Members are built in declaration order, so `game` has to stay first: the others take their
    // window and world from it.
    Page(std::unique_ptr<WindowSession> g, PageReport r)
        : game(std::move(g)),
          report(std::move(r)),
          fit(game->Window()),
          touches(game->Session().World(), game->Window()),
          visibility(game->Session().World()) {}

    bool Step() {
        if (visibility.Hidden()) return true;  // paused: as a hidden tab, no frames
        fit.Update();
        eng::World& world = game->Session().World();
        // The count shows whether the step ran a frame: with 41 before and 41 after, FrameTicked
        // is not called.
        const int64_t before = world.GetTime().frameCount;
        bool goOn = game->Step();
        if (world.GetTime().frameCount != before) fit.FrameTicked(world.GetTime().targetFrameRate);
        if (!firstFrameTold && game->Session().World().GetTime().frameCount > 0) {
            firstFrameTold = true;  // the page takes its loading card down
            EM_ASM({
                if (Module['sortpuzzleFirstFrame']) Module['sortpuzzleFirstFrame']();
            });
        }
        return goOn;
    }
};

Page* g_page = nullptr;  // lives for the rest of the page

}  // namespace

void RunInBrowser(std::unique_ptr<WindowSession> game, PageReport report) {
    g_page = new Page(std::move(game), std::move(report));
    eng::web::RunMainLoop([] { return g_page->Step(); });
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sortpuzzle_report() {
    // Static, so the pointer handed to the page outlives the return; the next call overwrites the
    // text.
    static std::string text;
    text = g_page && g_page->report ? g_page->report(g_page->game->Session()) : "null";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int sortpuzzle_set_stage(int stage) {
    ZKGameManager* manager = ZKGameManager::I();
    if (!manager) return 0;
    manager->SetCurrentStageNum(LevelStage::NearestValidStage(stage));  // never out of range
    return 1;
}
}
