"""The level flow's part of the Ingame scene: the stage (which board the ramp deals, the
progress on Next), the layout of the jars it uses and the HUD's stage, coins and stars.
tools/make_ingame_scene.py calls stage_nodes() for the roots before the game presenter (the
stage must deal before the presenter builds the board); this module writes nothing itself.

The ramp itself is the designer's file content/levels/Ramp.json (docs/levels.md), edited by
hand, not generated."""


def ref(node_id):
    return {"ref": node_id}


def stage_nodes(rows, row_capacity, jar_pitch, step_margin):
    """`rows`: (y, z) of each row's jar centres, back row first; the rest as the stand has it."""
    return [{"name": "LevelStage", "components": [
        {"type": "LevelStage", "fields": {
            "_ramp": {"asset": "levels/Ramp"},
            "_inGamePresenter": ref("inGamePresenter"), "_rootView": ref("rootView"),
            "_jarLayout": ref("jarLayout"), "_peopleEffectPresenter": ref("peopleEffectPresenter"),
            "_cannonEffect": ref("cannonEffect"), "_dropInEffect": ref("dropInEffect"),
            "_cannon": ref("cannon"), "_nextButton": ref("nextButton")}},
        {"type": "JarLayout", "id": "jarLayout", "fields": {
            "_rootView": ref("rootView"), "_rows": [list(r) for r in rows],
            "_rowCapacity": row_capacity, "_jarPitch": jar_pitch, "_stepMargin": step_margin,
            "_steps": [ref("step%d" % (i + 1)) for i in range(len(rows))],
            "_camera": ref("mainCamera"),
            "_bottomHud": [ref("startRect"), ref("movesRect"), ref("undoRect"), ref("hintRect")],
            "_freeBottom": 100}},
        {"type": "StageHud", "fields": {
            "_stageLabel": ref("headerText"), "_coinCounter": ref("coinCounterView"),
            "_coinEffectView": ref("coinEffect"), "_clearScore": ref("clearScore")}}]}]
