/*
 * Shows the end-of-level popups and makes their buttons reload the active scene. Activating a
 * popup's node lets its Start run, which asks the subclass for its button and adds the click
 * handler. A popup or button that is not set is skipped.
 */
#include "framework/ZKPopupManager.h"

#include "platform/serialize/ComponentRegistry.h"

void ZKReloadPopup::Start() {
    eng::Button* button = ReloadButton().TryGet();
    if (!button) return;
    // Loading a scene can destroy the popup, so the handler captures a handle and looks the popup
    // up again before hiding it.
    eng::Handle<ZKReloadPopup> self(this);
    button->AddListener([self] {
        eng::World& world = eng::World::Current();
        world.LoadScene(world.ActiveSceneName());
        if (ZKReloadPopup* popup = self.TryGet()) popup->Node().SetActive(false);
    });
}

void ClearPopup::DeclareFields(eng::FieldList<ClearPopup>& f) {
    f.Add("_nextBtn", &ClearPopup::_nextBtn);
}

void GameOverPopup::DeclareFields(eng::FieldList<GameOverPopup>& f) {
    f.Add("_retryBtn", &GameOverPopup::_retryBtn);
}

void ZKPopupManager::ShowClearPopup() {
    if (ClearPopup* popup = _clearPopup.TryGet()) popup->Node().SetActive(true);
    // Published even when no clear popup is set.
    onClearPopupShown_.Publish();
}

void ZKPopupManager::ShowGameOverPopup() {
    if (GameOverPopup* popup = _gameOverPopup.TryGet()) popup->Node().SetActive(true);
}

void ZKPopupManager::DeclareFields(eng::FieldList<ZKPopupManager>& f) {
    DeclareSingletonFields(f);
    f.Add("_clearPopup", &ZKPopupManager::_clearPopup);
    f.Add("_gameOverPopup", &ZKPopupManager::_gameOverPopup);
}
