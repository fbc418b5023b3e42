#include "platform/ads/LocalAdOverlay.h"

#include "platform/core/DesignScreen.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace eng {

namespace {

// Sizes in the canvas's design units (640 x 1136): a phone banner of 320 x 50 points and a
// medium rectangle of 300 x 250 points, at two design units a point.
constexpr Vec2 kBannerSize{640, 100};
constexpr Vec2 kRectangleSize{600, 500};

Vec2 AnchorOf(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft:
            return {0, 1};
        case AdViewPosition::TopCenter:
            return {0.5f, 1};
        case AdViewPosition::TopRight:
            return {1, 1};
        case AdViewPosition::Centered:
            return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft:
            return {0, 0.5f};
        case AdViewPosition::CenterRight:
            return {1, 0.5f};
        case AdViewPosition::BottomLeft:
            return {0, 0};
        case AdViewPosition::BottomCenter:
            return {0.5f, 0};
        case AdViewPosition::BottomRight:
            return {1, 0};
    }
    return {0.5f, 0};
}

UiRect* Rect(World& world, const char* name, SceneNode* parent, Vec2 at, Vec2 size) {
    SceneNode* n = world.CreateNode(name, parent);
    auto* r = n->AddComponent<UiRect>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    return r;
}

UiRect* Stretch(World& world, const char* name, SceneNode* parent) {
    SceneNode* n = world.CreateNode(name, parent);
    auto* r = n->AddComponent<UiRect>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    r->SetSizeDelta({0, 0});
    return r;
}

TextLabel* Text(SceneNode& node, const std::string& text, float size, ColorRGBA color) {
    auto* t = node.AddComponent<TextLabel>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// A strip with its own label; it takes the taps that land on it, as a real ad view does.
SceneNode* BuildStrip(World& world, const char* name, SceneNode* root, Vec2 size, ColorRGBA color,
                      const char* label) {
    SceneNode* n = &Rect(world, name, root, {0, 0}, size)->Node();
    auto* image = n->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = 12;
    Text(Stretch(world, "Label", n)->Node(), label, 30, {1, 1, 1, 1});
    n->SetActive(false);
    return n;
}

}  // namespace

LocalAdOverlay::LocalAdOverlay(World& world) : world_(world) {}

LocalAdOverlay::~LocalAdOverlay() {
    *alive_ = false;
    // The nodes belong to the World's persistent scene: they go with it. An overlay replaced
    // while the World runs (a test swapping the SDK) takes its nodes along.
    if (SceneNode* root = root_.TryGet()) world_.Destroy(root);
}

void LocalAdOverlay::Build() {
    if (root_) return;
    SceneNode* root = world_.CreateNode(kRootName);
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {kDesignScreenWidth, kDesignScreenHeight};
    scaler->matchWidthOrHeight = 0.5f;  // wide windows too
    world_.DontDestroyOnLoad(*root);
    root_ = Handle<SceneNode>(root);

    banner_ = Handle<SceneNode>(
        BuildStrip(world_, "AdBanner", root, kBannerSize, {0.16f, 0.32f, 0.62f, 1}, "Ad · banner"));
    rectangle_ = Handle<SceneNode>(BuildStrip(world_, "AdRectangle", root, kRectangleSize,
                                              {0.42f, 0.2f, 0.55f, 1}, "Ad · rectangle"));

    // The full-screen card: an opaque screen (it takes every tap), the ad itself as a big
    // button, a title, a line for the countdown and the close button in the top-right corner.
    SceneNode* card = &Stretch(world_, "AdFullScreen", root)->Node();
    card->AddComponent<Image>()->color = {0.06f, 0.06f, 0.1f, 0.96f};
    SceneNode* body = &Rect(world_, kBodyButton, card, {0, 0}, {560, 700})->Node();
    auto* bodyImage = body->AddComponent<Image>();
    bodyImage->color = {0.95f, 0.72f, 0.2f, 1};
    bodyImage->cornerRadius = 32;
    auto* bodyButton = body->AddComponent<Button>();
    title_ = Handle<TextLabel>(Text(Rect(world_, "AdTitle", body, {0, 80}, {520, 90})->Node(), "",
                                    48, {0.2f, 0.12f, 0.05f, 1}));
    lineLabel_ = Handle<TextLabel>(Text(Rect(world_, "AdLine", body, {0, -40}, {520, 70})->Node(),
                                        "", 34, {0.3f, 0.2f, 0.1f, 1}));

    SceneNode* close = world_.CreateNode(kCloseButton, card);
    auto* closeRect = close->AddComponent<UiRect>();
    closeRect->SetAnchorMin({1, 1});
    closeRect->SetAnchorMax({1, 1});
    closeRect->SetPivot({1, 1});
    closeRect->SetSizeDelta({150, 80});
    closeRect->SetAnchoredPosition({-24, -24});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->color = {0.85f, 0.85f, 0.88f, 1};
    closeImage->cornerRadius = 40;
    auto* closeButton = close->AddComponent<Button>();
    Text(Stretch(world_, "Label", close)->Node(), "Close", 32, {0.1f, 0.1f, 0.12f, 1});
    card->SetActive(false);
    card_ = Handle<SceneNode>(card);

    // A click may end the card (and so drop the callbacks): each runs from a copy.
    std::weak_ptr<bool> alive = alive_;
    closeButton->AddListener([this, alive] {
        if (alive.expired() || !FullScreenVisible()) return;
        if (auto fn = onClose_) fn();
    });
    bodyButton->AddListener([this, alive] {
        if (alive.expired() || !FullScreenVisible()) return;
        if (auto fn = onClick_) fn();
    });
}

SceneNode* LocalAdOverlay::StripNode(Strip strip) const {
    return (strip == Strip::Banner ? banner_ : rectangle_).TryGet();
}

void LocalAdOverlay::ShowStrip(Strip strip, AdViewPosition position) {
    Build();
    SceneNode* n = StripNode(strip);
    if (!n) return;
    auto* r = n->GetComponent<UiRect>();
    Vec2 a = AnchorOf(position);
    r->SetAnchorMin(a);
    r->SetAnchorMax(a);
    r->SetPivot(a);
    r->SetAnchoredPosition({0, 0});
    n->SetActive(true);
}

void LocalAdOverlay::HideStrip(Strip strip) {
    if (SceneNode* n = StripNode(strip)) n->SetActive(false);
}

bool LocalAdOverlay::StripVisible(Strip strip) const {
    SceneNode* n = StripNode(strip);
    return n && n->ActiveSelf();
}

void LocalAdOverlay::ShowFullScreen(FullScreen kind, std::function<void()> onClose,
                                    std::function<void()> onClick) {
    Build();
    SceneNode* card = card_.TryGet();
    if (!card) return;
    onClose_ = std::move(onClose);
    onClick_ = std::move(onClick);
    if (TextLabel* t = title_.TryGet())
        t->text = kind == FullScreen::Interstitial ? "Interstitial ad" : "Rewarded video";
    SetFullScreenLine(kind == FullScreen::Interstitial ? "Close it to go on" : "");
    // Last child of the canvas root: drawn above the strips.
    card->SetActive(true);
}

void LocalAdOverlay::SetFullScreenLine(const std::string& text) {
    line_ = text;
    if (TextLabel* t = lineLabel_.TryGet()) t->text = text;
}

void LocalAdOverlay::HideFullScreen() {
    onClose_ = nullptr;
    onClick_ = nullptr;
    if (SceneNode* card = card_.TryGet()) card->SetActive(false);
}

bool LocalAdOverlay::FullScreenVisible() const {
    SceneNode* card = card_.TryGet();
    return card && card->ActiveSelf();
}

}  // namespace eng
