"""The level flow's part of the Ingame scene: the persistent node whose components every
feature around a level talks to (the flow's events, the gate that holds the board's taps)."""


def scene_nodes():
    return [{"name": "LevelFlow", "components": [
        {"type": "LevelFlowEvents", "fields": {"IsDontDestroy": True}},
        {"type": "TapGate", "fields": {"IsDontDestroy": True}}]}]
