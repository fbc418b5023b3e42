/*
 * Catches a failed scene load and puts up a card from which the same scene can be tried again.
 * ShowingLoadErrors runs the load, copies the scene name and message out of the exception and
 * hands them to ShowLoadErrorCard, which registers a builder holding both and loads the card's
 * scene through it. BuildCard then lays out the nodes, wraps the message and wires the button to
 * the component, whose Reload the R key reaches too. Reload only requests a load, so later frames
 * must also run inside ShowingLoadErrors for a second failure to bring up a new card.
 */
#include "session/LoadErrorCard.h"

#include <vector>

#include "platform/core/DesignScreen.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"
#include "session/HeadlessSession.h"

namespace {

// Code points of a UTF-8 string, each as its bytes (a broken byte counts as one).
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        // Continuation bytes (10xxxxxx) join the entry before them, up to the four bytes of the
        // longest UTF-8 sequence: C3 A9 becomes one entry of two bytes.
        if ((c & 0xC0) == 0x80 && !out.empty() && out.back().size() < 4)
            out.back().push_back(static_cast<char>(c));
        else
            out.emplace_back(1, static_cast<char>(c));
    }
    return out;
}

// A point-anchored rectangle under `parent`, in the parent's units.
eng::UiRect* Rect(eng::World& world, const char* name, eng::SceneNode* parent, eng::Vec2 at,
                  eng::Vec2 size) {
    eng::SceneNode* n = world.CreateNode(name, parent);
    auto* r = n->AddComponent<eng::UiRect>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    return r;
}

eng::TextLabel* Text(eng::SceneNode& node, const std::string& text, float size,
                     eng::ColorRGBA color,
                     eng::TextAlignment align = eng::TextAlignment::MiddleCenter) {
    auto* t = node.AddComponent<eng::TextLabel>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // The button's label lies over it and must not catch the pointer in its place.
    t->raycastTarget = false;
    return t;
}

// The card, in the look of the level's popups: a dimmed screen, a cream panel, a title, the
// message, a green "Reload" button and the key hint.
void BuildCard(eng::World& world, const std::string& scene, const std::string& message) {
    eng::SceneNode* root = world.CreateNode("LoadErrorCard");
    root->AddComponent<eng::Canvas>()->sortOrder = 100;
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {eng::kDesignScreenWidth, eng::kDesignScreenHeight};
    scaler->matchWidthOrHeight = 0.5f;  // fits a wide window too

    eng::SceneNode* dim = world.CreateNode("Dim", root);
    auto* full = dim->AddComponent<eng::UiRect>();
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    full->SetSizeDelta({0, 0});
    dim->AddComponent<eng::Image>()->color = {0.05f, 0.04f, 0.1f, 0.55f};

    eng::SceneNode* panel = &Rect(world, "Panel", root, {0, 20}, {580, 660})->Node();
    auto* panelImage = panel->AddComponent<eng::Image>();
    panelImage->color = {1, 0.97f, 0.9f, 1};
    panelImage->cornerRadius = 40;

    Text(Rect(world, "Title", panel, {0, 270}, {540, 70})->Node(), "The level did not load", 40,
         {0.9f, 0.35f, 0.1f, 1});
    Text(Rect(world, "Scene", panel, {0, 215}, {540, 40})->Node(), "Scene \"" + scene + "\"", 26,
         {0.35f, 0.3f, 0.3f, 1});
    // Ten lines at size 22 take 220 of the box's 300 units before line spacing, so kMaxLines, the
    // size and the box height belong together.
    Text(Rect(world, "Message", panel, {0, 30}, {540, 300})->Node(),
         WrapForCard(message, LoadErrorCard::kLineWidth, LoadErrorCard::kMaxLines), 22,
         {0.25f, 0.2f, 0.2f, 1}, eng::TextAlignment::UpperCenter);

    eng::SceneNode* reload = &Rect(world, "Reload", panel, {0, -200}, {260, 96})->Node();
    auto* reloadImage = reload->AddComponent<eng::Image>();
    reloadImage->color = {0.22f, 0.75f, 0.32f, 1};
    // Half the height of 96, so the ends are semicircles.
    reloadImage->cornerRadius = 48;
    auto* button = reload->AddComponent<eng::Button>();
    eng::SceneNode* label = world.CreateNode("Label", reload);
    auto* fill = label->AddComponent<eng::UiRect>();
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    Text(*label, "Reload", 44, {1, 1, 1, 1});
    Text(Rect(world, "Hint", panel, {0, -280}, {540, 40})->Node(), "or press R", 24,
         {0.45f, 0.4f, 0.4f, 1});

    auto* card = root->AddComponent<LoadErrorCard>();
    card->_scene = scene;
    card->_message = message;
    // The listener holds a handle, not the raw pointer, so a click after the card is gone does
    // nothing.
    button->AddListener([self = eng::Handle<LoadErrorCard>(card)] {
        if (LoadErrorCard* c = self.TryGet()) c->Reload();
    });
}

}  // namespace

void LoadErrorCard::Update() {
    if (GetWorld().GetInput().GetKeyDown(eng::Key::R)) Reload();
}

void LoadErrorCard::Reload() {
    GetWorld().LoadScene(_scene);
}

void ShowLoadErrorCard(eng::World& world, const std::string& scene, const std::string& message) {
    // The builder is set again for every card: it carries this card's scene and message.
    world.RegisterSceneBuilder(
        LoadErrorCard::kSceneName,
        [scene, message](eng::World& w, eng::Scene&) { BuildCard(w, scene, message); });
    // Must follow the registration, since this load runs the builder.
    world.LoadSceneNow(LoadErrorCard::kSceneName);
}

bool ShowingLoadErrors(eng::World& world, const std::function<void()>& step) {
    std::string scene, message;
    try {
        step();
        return true;
    } catch (const eng::SceneLoadError& e) {
        scene = e.sceneName;
        message = e.what();
    } catch (const SessionError& e) {  // the --deal does not fit the scene just loaded
        scene = world.ActiveSceneName();
        message = e.what();
    }
    // Runs after the handlers, outside the try, so an exception thrown while the card is built
    // reaches the caller.
    eng::Log::Error("scene \"" + scene + "\" did not load: " + message);
    ShowLoadErrorCard(world, scene, message);
    return false;
}

std::string WrapForCard(const std::string& text, size_t width, size_t maxLines) {
    // With no lines allowed, the cut below would call back() on an empty vector.
    if (width == 0 || maxLines == 0) return {};
    std::vector<std::vector<std::string>> lines(1);
    std::vector<std::string> word;
    // Moves the collected word onto the last line, or onto a new one if it does not fit, and
    // leaves `word` empty for the next.
    auto place = [&] {
        if (word.empty()) return;
        auto& line = lines.back();
        // The 1 is the joining space: at width 10, a line of 5 takes a word of 4 (5 + 1 + 4 = 10),
        // but a word of 5 starts a new line.
        if (!line.empty() && line.size() + 1 + word.size() > width) lines.emplace_back();
        // Reads lines.back() afresh because emplace_back may have left `line` dangling.
        if (!lines.back().empty()) lines.back().push_back(" ");
        for (std::string& cp : word) {
            // At width 4, "abcdefghij" becomes "abcd", "efgh", "ij".
            if (lines.back().size() == width) lines.emplace_back();  // a word longer than a line
            lines.back().push_back(std::move(cp));
        }
        word.clear();
    };
    for (std::string& cp : CodePoints(text)) {
        if (cp == " " || cp == "\n" || cp == "\t") {
            place();
            // A newline on an empty line adds nothing, so blank lines in the text collapse.
            if (cp == "\n" && !lines.back().empty()) lines.emplace_back();
        } else {
            word.push_back(std::move(cp));
        }
    }
    place();
    // A closing newline leaves an empty last line, which would otherwise count towards maxLines;
    // empty text keeps its single line.
    if (lines.back().empty() && lines.size() > 1) lines.pop_back();
    bool cut = lines.size() > maxLines;
    if (cut) {
        lines.resize(maxLines);
        auto& last = lines.back();
        // The ellipsis is one entry, so a full line of 44 drops to 43 to stay within the width; a
        // space this exposes is trimmed too.
        if (last.size() == width) last.pop_back();
        while (!last.empty() && last.back() == " ") last.pop_back();
        last.push_back("\xE2\x80\xA6");  // …
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        for (const std::string& cp : lines[i]) out += cp;
    }
    return out;
}
