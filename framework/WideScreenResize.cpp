/*
 * Compares the screen's proportions with the design's and adjusts the scaler on the same node.
 */
#include "framework/WideScreenResize.h"

#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

void WideScreenResize::Awake() {
    auto* scaler = Node().GetComponent<eng::CanvasScaler>();
    if (!scaler) return;
    const eng::Screen& screen = GetWorld().GetScreen();
    if (screen.width <= 0 || screen.height <= 0) return;
    // 1024 / 768 gives 1.333, below 1.775, so the match becomes 1; 1920 / 1080 gives 1.778 and
    // changes nothing.
    float aspect = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    if (WideScreenJudgeRate > aspect) scaler->matchWidthOrHeight = 1;
}
