/*
 * Keeps an app's prefs in one file through FilePrefsStorage and, once a change to that file has
 * succeeded, asks the page's script to save it, if the page provides one.
 */
#include "platform/backends/web/BrowserPrefsStorage.h"

#include <emscripten/emscripten.h>

namespace eng::web {

std::unique_ptr<BrowserPrefsStorage> BrowserPrefsStorage::ForApp(std::string_view appName) {
    // An empty name becomes "app", giving /prefs/app-prefs.json.
    std::string name(appName.empty() ? "app" : appName);
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<BrowserPrefsStorage>(
        new BrowserPrefsStorage(std::filesystem::path(kMount) / (name + "-prefs.json")));
}

bool BrowserPrefsStorage::Write(const std::string& bytes, std::string& error) {
    // A failed write returns before the page is asked to save.
    if (!file_.Write(bytes, error)) return false;
    // clang-format off
    EM_ASM({ if (Module['sortpuzzlePrefs']) Module['sortpuzzlePrefs'].save(); });
    // clang-format on
    return true;
}

std::string BrowserPrefsStorage::SetAside(std::string& error) {
    std::string where = file_.SetAside(error);
    // clang-format off
    if (!where.empty()) EM_ASM({ if (Module['sortpuzzlePrefs']) Module['sortpuzzlePrefs'].save(); });
    // clang-format on
    return where;
}

std::string BrowserPrefsStorage::Describe() const {
    return "browser storage (IndexedDB) " + file_.Describe();
}

}  // namespace eng::web
