"""The feedback's part of the Ingame scene: the pause button in the HUD's top right corner,
the settings panel it opens (sound, music and haptics switches, reset progress with its
confirmation), the persistent node that keeps the switches, the pause and the sound player,
and the level's listener that plays each moment's cue."""

DIM = [0.05, 0.04, 0.1, 0.55]
CREAM = [1.0, 0.97, 0.9, 1]
BROWN = [0.45, 0.22, 0.1, 1]
PAUSE_PURPLE = [0.45, 0.36, 0.78, 1]
ON_GREEN = [0.22, 0.7, 0.35, 1]
RESET_RED = [0.85, 0.3, 0.25, 1]
CLOSE_BLUE = [0.35, 0.55, 0.85, 1]
QUIET_GREY = [0.62, 0.6, 0.58, 1]


def ref(node_id):
    return {"ref": node_id}


def rect(anchored=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": list(anchored), "sizeDelta": list(size)}}


def stretch():
    return {"type": "UiRect", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}


def text(name, words, size, color, anchored, box, node_id=None):
    node = {"name": name, "components": [
        rect(anchored=anchored, size=box),
        {"type": "TextLabel", "fields": {"text": words, "fontSize": size, "color": color,
                                         "alignment": 4, "raycastTarget": False}}]}
    if node_id:
        node["components"][1]["id"] = node_id
    return node


def button(name, node_id, words, color, anchored, size, font=40, label_id=None):
    label = {"name": "Label", "components": [
        stretch(),
        {"type": "TextLabel", "fields": {"text": words, "fontSize": font,
                                         "color": [1, 1, 1, 1], "alignment": 4,
                                         "raycastTarget": False}}]}
    if label_id:
        label["components"][1]["id"] = label_id
    return {"name": name, "id": node_id, "components": [
        rect(anchored=anchored, size=size),
        {"type": "Image", "fields": {"color": color, "cornerRadius": size[1] / 2}},
        {"type": "Button"}], "children": [label]}


# --- what make_ingame_scene.py calls -------------------------------------------------------


def hud_button():
    """The pause button, for the safe area's children: a round button in the top right corner
    (the coin counter has the top left), drawn over the end of the header's banner, with the
    two bars of a pause sign."""
    size = 90
    bar = lambda x: {"name": "Bar", "components": [
        rect(anchored=(x, 0), size=(13, 38)),
        {"type": "Image", "fields": {"color": [1, 1, 1, 1], "cornerRadius": 5,
                                     "raycastTarget": False}}]}
    return {"name": "Settings", "id": "settingsButton", "components": [
        rect(anchored=(-28, -36), size=(size, size), anchor=(1, 1), pivot=(1, 1)),
        {"type": "Image", "fields": {"color": PAUSE_PURPLE, "cornerRadius": size / 2}},
        {"type": "Button"}], "children": [bar(-11), bar(11)]}


def panel_layer():
    """The settings panel, for the UI canvas's children after the popups (so it covers them
    too). Its dimming takes every click that misses the panel while it is open."""
    rows = [button("Sound", "soundButton", "Sound: On", ON_GREEN, (0, 170), (380, 90),
                   label_id="soundLabel"),
            button("Music", "musicButton", "Music: On", ON_GREEN, (0, 60), (380, 90),
                   label_id="musicLabel"),
            button("Haptics", "hapticsButton", "Haptics: On", ON_GREEN, (0, -50), (380, 90),
                   label_id="hapticsLabel"),
            button("ResetProgress", "resetButton", "Reset progress", RESET_RED, (0, -170),
                   (320, 76), font=34),
            button("SettingsClose", "settingsCloseButton", "Close", CLOSE_BLUE, (0, -285),
                   (260, 90))]
    panel = {"name": "Panel", "components": [
        rect(anchored=(0, 20), size=(520, 720)),
        {"type": "Image", "fields": {"color": CREAM, "cornerRadius": 40}}],
        "children": [text("Title", "Settings", 60, BROWN, (0, 285), (460, 90))] + rows}
    confirm = {"name": "ResetConfirm", "id": "resetConfirm", "active": False, "components": [
        stretch(), {"type": "Image", "fields": {"color": DIM}}], "children": [
        {"name": "Panel", "components": [
            rect(anchored=(0, 20), size=(500, 380)),
            {"type": "Image", "fields": {"color": CREAM, "cornerRadius": 40}}], "children": [
            text("Question", "Reset all progress?", 44, BROWN, (0, 110), (460, 70)),
            text("Detail", "Stage, coins and stars start over.", 28, BROWN, (0, 45),
                 (460, 50)),
            button("ResetYes", "resetYesButton", "Reset", RESET_RED, (-115, -90), (200, 90)),
            button("ResetNo", "resetNoButton", "Cancel", QUIET_GREY, (115, -90), (200, 90))]}]}
    shown = {"name": "SettingsPanel", "id": "settingsPanel", "active": False, "components": [
        stretch(), {"type": "Image", "fields": {"color": DIM}}], "children": [panel, confirm]}
    return {"name": "SettingsLayer", "components": [
        stretch(),
        {"type": "SettingsPanel", "fields": {
            "_openButton": ref("settingsButton"), "_panel": ref("settingsPanel"),
            "_closeButton": ref("settingsCloseButton"),
            "_soundButton": ref("soundButton"), "_musicButton": ref("musicButton"),
            "_hapticsButton": ref("hapticsButton"), "_soundLabel": ref("soundLabel"),
            "_musicLabel": ref("musicLabel"), "_hapticsLabel": ref("hapticsLabel"),
            "_resetButton": ref("resetButton"), "_confirm": ref("resetConfirm"),
            "_confirmButton": ref("resetYesButton"), "_cancelButton": ref("resetNoButton"),
            "_onColor": ON_GREEN, "_offColor": QUIET_GREY}}],
        "children": [shown]}


def scene_nodes(presenter_id, root_view_id, people_id, coins_id):
    """The persistent feedback node (switches, pause, sound player; it keeps the music going
    across levels) and the level's own listener, for the scene's roots."""
    return [
        {"name": "Feedback", "components": [
            {"type": "FeedbackSettings", "fields": {"IsDontDestroy": True}},
            {"type": "GamePause", "fields": {"IsDontDestroy": True}},
            {"type": "FeedbackPlayer", "fields": {"IsDontDestroy": True, "_music": "home"}}]},
        {"name": "LevelFeedback", "components": [
            {"type": "LevelFeedback", "fields": {
                "_inGamePresenter": ref(presenter_id), "_rootView": ref(root_view_id),
                "_peopleEffect": ref(people_id), "_coinEffect": ref(coins_id)}}]},
    ]
