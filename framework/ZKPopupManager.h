#pragma once
// The two popups that end a level, shown by the popup manager: the clear popup (next button)
// and the game-over popup (retry button). Both buttons load the active scene again and hide
// their popup. The scene keeps both popup nodes inactive until they are shown.

#include "framework/ZKSingletonBehaviour.h"
#include "platform/flow/EventStream.h"
#include "platform/ui/Button.h"

/// Shared behaviour of a popup whose one button reloads the level.
class ZKReloadPopup : public eng::Component {
public:
    /// Adds the button's click handler once, the first time the popup's node is active.
    void Start() override;

protected:
    virtual eng::Handle<eng::Button> ReloadButton() const = 0;
};

class ClearPopup : public ZKReloadPopup {
public:
    static void DeclareFields(eng::FieldList<ClearPopup>& f);

protected:
    eng::Handle<eng::Button> ReloadButton() const override { return _nextBtn; }

private:
    eng::Handle<eng::Button> _nextBtn;
};

class GameOverPopup : public ZKReloadPopup {
public:
    static void DeclareFields(eng::FieldList<GameOverPopup>& f);

protected:
    eng::Handle<eng::Button> ReloadButton() const override { return _retryBtn; }

private:
    eng::Handle<eng::Button> _retryBtn;
};

class ZKPopupManager : public ZKSingletonBehaviour<ZKPopupManager> {
public:
    /// Activates the clear popup's node.
    void ShowClearPopup();
    /// Activates the game-over popup's node.
    void ShowGameOverPopup();
    /// For tools and tests: one value each time ShowClearPopup runs.
    eng::EventStream<void>& OnClearPopupShown() { return onClearPopupShown_; }

    eng::Handle<ClearPopup> GetClearPopup() const { return _clearPopup; }
    eng::Handle<GameOverPopup> GetGameOverPopup() const { return _gameOverPopup; }

    static void DeclareFields(eng::FieldList<ZKPopupManager>& f);

private:
    eng::Handle<ClearPopup> _clearPopup;
    eng::Handle<GameOverPopup> _gameOverPopup;
    eng::EventStream<void> onClearPopupShown_;
};
