#!/usr/bin/env python3
"""Writes the "Ads" debug scene content/scenes/Ads.json.

A person presses keys (or the scene's buttons) to show the banner, the rectangle, an
interstitial and a rewarded video through the game's AdService, and reads each answer on
screen (monetization/AdsDebugPanel.h). The ads themselves are drawn by the SDK's stand-in
above this scene's UI: the banner strip along the bottom edge and the rectangle above it, so
the panel's text and buttons stay in the upper half of the screen.

The output is deterministic; commit it together with this script. With --check the script
writes nothing and exits 1, naming the file, when the committed scene differs from what it
would write (the test script runs that check before it builds).

Python 3 standard library only.
"""

import json
import sys

import content_files
from design_screen import SCREEN_W, SCREEN_H

SCENE = "scenes/Ads.json"

# The stand-in's rectangle is 500 design units high at the bottom centre; everything of the
# panel stays above it.
RECTANGLE_TOP = 500

DARK = [0.16, 0.13, 0.2, 1]
KEYS = [  # key, button text, colour
    ("B", "Banner (B)", [0.16, 0.32, 0.62, 1]),
    ("M", "Rectangle (M)", [0.42, 0.2, 0.55, 1]),
    ("I", "Interstitial (I)", [0.85, 0.45, 0.12, 1]),
    ("V", "Video (V)", [0.2, 0.62, 0.3, 1]),
]


def rect(anchored=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "anchoredPosition": list(anchored), "sizeDelta": list(size)}}


def text(value, size, color, alignment=4):
    return {"type": "TextLabel", "fields": {"text": value, "fontSize": size, "color": color,
                                            "alignment": alignment, "raycastTarget": False}}


def key_button(key, label, color, anchored):
    """A button that presses the panel's key, for screens without a keyboard."""
    return {"name": "Key" + key, "components": [
        rect(anchored=anchored, size=(280, 84), anchor=(0.5, 1)),
        {"type": "Image", "fields": {"color": color, "cornerRadius": 42}},
        {"type": "Button"},
        {"type": "KeyButton", "fields": {"_key": key, "_once": False}}],
        "children": [{"name": "Label", "components": [
            {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "sizeDelta": [0, 0]}},
            text(label, 30, [1, 1, 1, 1])]}]}


def ui():
    top = -60
    buttons = []
    for i, (key, label, color) in enumerate(KEYS):
        column, row = i % 2, i // 2
        buttons.append(key_button(key, label, color, (-150 + 300 * column, -230 - 100 * row)))
    lowest = SCREEN_H - 230 - 100 * (len(KEYS) // 2 - 1) - 42
    answers_top = lowest - 30
    answers_height = answers_top - RECTANGLE_TOP - 20
    return {"name": "UI", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 0}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [SCREEN_W, SCREEN_H],
                                            "matchWidthOrHeight": 0.5}}],
        "children": [
            {"name": "Title", "components": [
                rect(anchored=(0, top), size=(600, 70), anchor=(0.5, 1)),
                text("Ads debug", 48, DARK)]},
            {"name": "Status", "id": "status", "components": [
                rect(anchored=(0, top - 70), size=(600, 80), anchor=(0.5, 1)),
                text("", 24, [0.3, 0.28, 0.35, 1])]},
            {"name": "Keys", "components": [
                {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}}],
             "children": buttons},
            {"name": "Answers", "id": "answers", "components": [
                rect(anchored=(0, answers_top - SCREEN_H), size=(600, answers_height),
                     anchor=(0.5, 1), pivot=(0.5, 1)),
                text("", 20, DARK, alignment=1)]},
            {"name": "Hint", "components": [
                rect(anchored=(0, RECTANGLE_TOP + 10), size=(600, 30), anchor=(0.5, 0),
                     pivot=(0.5, 0)),
                text("Escape or Close ends a full-screen ad · R reloads", 20,
                     [0.45, 0.42, 0.5, 1])]}]}


def scene():
    return {"nodes": [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {
             "fieldOfView": 60, "nearClip": 0.3, "farClip": 100,
             "backgroundColor": [0.93, 0.92, 0.96, 1]}}]},
        ui(),
        {"name": "AdsDebugPanel", "components": [{"type": "AdsDebugPanel", "fields": {
            "_status": {"ref": "status"}, "_answers": {"ref": "answers"}}}]},
    ]}


def outputs():
    """Every file the generator makes: path under content/ -> its text."""
    text_ = json.dumps(scene(), indent=2, ensure_ascii=False) + "\n"
    json.loads(text_)
    return {SCENE: text_}


def main(argv=None):
    return content_files.main(__file__, "Writes content/scenes/Ads.json.", outputs, argv)


if __name__ == "__main__":
    sys.exit(main())
