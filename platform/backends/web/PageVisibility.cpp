/*
 * Passes the browser's visibilitychange event on to the World's pause flag and the page's audio;
 * SetHidden serves both the event and the state found at construction.
 */
#include "platform/backends/web/PageVisibility.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/scene/World.h"

namespace eng::web {

namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<PageVisibility*>(user)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

PageVisibility::PageVisibility(World& world) : world_(world) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    // The event reports changes only, so a page already hidden at this point has to be asked.
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden)
        SetHidden(true);
}

PageVisibility::~PageVisibility() {
    // The registration holds a raw pointer to this object, so it is cleared before the object
    // goes.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void PageVisibility::SetHidden(bool hidden) {
    hidden_ = hidden;
    // The page's sound is Web Audio under OpenAL: suspended, nothing plays (page-audio.js).
    // clang-format off
    EM_ASM({ if (Module['sortpuzzleAudio']) Module['sortpuzzleAudio'].setHidden(!!$0); }, hidden);
    // clang-format on
    if (world_.ApplicationPaused() != hidden) world_.SetApplicationPaused(hidden);
}

}  // namespace eng::web
