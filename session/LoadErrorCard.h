#pragma once
// The windowed game's answer to a level that cannot be loaded: instead of closing the window
// it shows a card with what went wrong, a "Reload" button and the R key, which try that level
// again (after the file was fixed, say). The headless mode never shows it: there a load error
// stays one line on stderr and exit status 1.

#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace eng {
class World;
}

/// The card's behaviour; ShowLoadErrorCard builds the card around it.
class LoadErrorCard : public eng::Component {
public:
    /// The card's own scene (built in code, so it needs no file and cannot fail to load).
    static constexpr const char* kSceneName = "LoadErrorCard";
    /// Text lines of the message are at most this many characters; longer messages end in "…"
    /// after kMaxLines lines.
    static constexpr size_t kLineWidth = 44;
    static constexpr size_t kMaxLines = 10;

    /// The scene a reload asks for.
    std::string _scene;
    /// What went wrong, as the loader said it.
    std::string _message;

    /// The R key reloads, as it restarts a level that did load.
    void Update() override;
    /// Asks for `_scene` at the start of the next frame; a new failure shows a new card.
    void Reload();
};

/// Replaces the active scene by the error card for `scene` now; persistent nodes stay. The card
/// shows `message` broken into lines, and its button node is named "Reload".
void ShowLoadErrorCard(eng::World& world, const std::string& scene, const std::string& message);

/// Runs `step` (a scene load, or a frame that may apply a requested load). A scene that fails
/// to load there (an eng::SceneLoadError, or a SessionError of the --deal, which is applied on
/// every load) is logged as an error and shown by ShowLoadErrorCard instead of passing on.
/// Returns false when that happened. Other exceptions pass on unchanged.
bool ShowingLoadErrors(eng::World& world, const std::function<void()>& step);

/// `text` broken at spaces into lines of at most `width` code points (UTF-8), words longer
/// than a line cut; at most `maxLines` lines, the last ending in "…" when text was left out.
std::string WrapForCard(const std::string& text, size_t width, size_t maxLines);
