"""The ad flow's part of the Ingame scene: the persistent node that boots the ads and the
analytics with the game, the hints-left count on the Hint button, and the first level's
teaching finger (the promo tools' hand picture, on a canvas of its own above the game's UI).

The Promo scene is built from the Ingame scene but records takes: without(doc) takes all of
this out again (no ads, no count, no teaching finger in a take)."""

import promo_sprites

FINGER_SIZE = (96, 134)   # canvas units, as the promo pilot's finger
FINGER_CANVAS_ORDER = 10  # above the game's UI (0), under the load error card (100) and the ads
COUNT_RED = [0.86, 0.2, 0.24, 1]


def ref(node_id):
    return {"ref": node_id}


def _rect(anchored=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    def v(x, y):
        return [x, y]
    return {"type": "UiRect", "fields": {
        "anchorMin": v(*anchor), "anchorMax": v(*anchor), "pivot": v(*pivot),
        "anchoredPosition": v(*anchored), "sizeDelta": v(*size)}}


def scene_nodes(screen_w, screen_h):
    """The persistent ad and analytics node, and the teaching finger's canvas."""
    return [
        {"name": "AdFlow", "components": [
            {"type": "AdFlow", "fields": {"IsDontDestroy": True}},
            {"type": "AnalyticsFlow", "fields": {"IsDontDestroy": True}}]},
        {"name": "TutorialFinger", "components": [
            {"type": "Canvas", "fields": {"sortOrder": FINGER_CANVAS_ORDER}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [screen_w, screen_h],
                                                "matchWidthOrHeight": 0}},
            {"type": "FirstLevelFinger", "fields": {"_finger": ref("tutorialHand")}}],
         "children": [
             # Anchored at the canvas's lower-left corner, pivot at the fingertip.
             {"name": "Hand", "id": "tutorialHand", "active": False, "components": [
                 _rect(size=FINGER_SIZE, anchor=(0, 0), pivot=promo_sprites.HAND_TIP),
                 {"type": "Image", "fields": {"sprite": "sprites/promo/Hand",
                                              "raycastTarget": False}}]}]},
    ]


def hint_count(hint_button):
    """A round count at the Hint button's top-right corner, kept by the level's HintBudget."""
    hint_button["components"].append(
        {"type": "HintBudget", "fields": {"_countLabel": ref("hintCountText")}})
    hint_button["children"].append(
        {"name": "Count", "components": [
            _rect(anchored=(-6, -6), size=(46, 46), anchor=(1, 1)),
            {"type": "Image", "fields": {"color": COUNT_RED, "cornerRadius": 23,
                                         "raycastTarget": False}}],
         "children": [{"name": "Text", "components": [
             {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                           "sizeDelta": [0, 0]}},
             {"type": "TextLabel", "id": "hintCountText", "fields": {
                 "text": "3", "fontSize": 26, "color": [1, 1, 1, 1], "alignment": 4,
                 "raycastTarget": False}}]}]})
    return hint_button


def without(doc):
    """`doc` with every part of the ad flow taken out (for scenes that record takes)."""
    def keep(node):
        return node.get("name") not in ("AdFlow", "TutorialFinger")

    def strip(node):
        if "components" in node:
            node["components"] = [c for c in node["components"] if c["type"] != "HintBudget"]
        if "children" in node:
            node["children"] = [strip(c) for c in node["children"]
                                if not (c.get("name") == "Count" and node.get("id") == "hintButton")]
        return node
    doc["nodes"] = [strip(n) for n in doc["nodes"] if keep(n)]
    return doc
