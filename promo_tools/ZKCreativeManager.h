#pragma once
// The touch pointer for recording gameplay: while the finger (mouse button 0, or touch 0 on a
// device) is down, a pointer image on a UI canvas follows it; it goes when the finger lifts.
// The look (a hand, a green or a yellow pencil) is chosen in the scene and switched on once,
// before the first frame. The R key reloads the scene between takes (asynchronously); where
// other components watch R too (the presenter, SlimeRenderer), one press still loads the scene
// once, since every load asked for in a frame is one load (World::LoadScene).
//
// A singleton (ZKSingletonBehaviour): the persistent instance survives reloads with its own
// node and children, so a scene that keeps its canvas and pointer under the manager's node
// (as the Promo scene does) keeps a working pointer after every reload, and the reloaded copy
// removes itself. References to nodes elsewhere in the scene die with the reload: the manager
// then reads them as absent and goes on watching the R key only, never touching a destroyed
// object.

#include "framework/ZKSingletonBehaviour.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

class ZKCreativeManager : public ZKSingletonBehaviour<ZKCreativeManager> {
public:
    /// The pointer looks (stored in files as these integers).
    enum class TouchUI : int { None = 0, Hand = 1, GreenPencil = 2, YellowPencil = 3 };

    /// The base's hook, then takes the canvas's rectangle and switches on the chosen look
    /// (None switches on nothing; the other looks keep the state the scene gave them).
    void Start() override;
    /// The pointer follows a held finger, shows while held and hides in the frame it lifts
    /// (a press and a release in one frame move it, show it and hide it again in that frame);
    /// then R reloads the active scene.
    void Update() override;

    static void DeclareFields(eng::FieldList<ZKCreativeManager>& f);

private:
    eng::Handle<eng::Canvas> _canvas;
    eng::Handle<eng::UiRect> _canvasRectangle;
    eng::Handle<eng::SceneNode> _hand;
    eng::Handle<eng::SceneNode> _greenPencil;
    eng::Handle<eng::SceneNode> _yellowPencil;
    TouchUI _touchUI = TouchUI::None;
    eng::Handle<eng::UiRect> _touchPoint;
};
