/*
 * Shows debug boxes, labels and buttons on pooled nodes under a canvas built by the first show().
 * Each show() fetches nodes by index through item(), positions them with place(), overwrites their
 * text and click handler, then deactivates the ones left over. hide() only deactivates the root,
 * so the next show() picks up the same nodes.
 */
#include "platform/ui/DebugPanel.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

namespace {
constexpr int kAboveEverything = 30000;
}

// Dividing by the canvas scale cancels the scaling applied when drawing. Anchors and pivot sit at
// the top-left with y pointing up, hence the minus sign: at scale 2, {20, 40, 100, 30} becomes
// position (10, -20) and size (50, 15).
void DebugPanel::place(SceneNode& n, const Rect& px) const {
    float s = canvas_ ? canvas_->scaleFactor() : 1.0f;
    if (s <= 0) s = 1;
    RectTransform& r = n.rectTransform();
    r.anchorMin = r.anchorMax = r.pivot = {0, 1};
    r.anchoredPosition = {px.x / s, -px.y / s};
    r.sizeDelta = {px.w / s, px.h / s};
}

// `kind` matters only when a node is built, so a pool must always be asked for the same kind. A
// slot whose node is gone gets a new one.
SceneNode* DebugPanel::item(std::vector<Ref<SceneNode>>& pool, size_t i, const char* kind) {
    if (i < pool.size() && pool[i]) return pool[i].get();
    SceneNode* n = root_->createChild(std::string("Debug") + kind);
    if (std::string(kind) == "Box") {
        auto* img = n->addComponent<Image>();
        img->color = {0, 0, 0, 0.6f};
        img->raycastTarget = false;
    } else if (std::string(kind) == "Label") {
        auto* t = n->addComponent<Text>();
        t->fontSize = 14;
        t->color = Color::white();
        t->alignment = TextAnchor::MiddleLeft;
        t->wrap = false;
        t->raycastTarget = false;
    } else {
        auto* img = n->addComponent<Image>();
        img->color = {0.3f, 0.3f, 0.3f, 0.9f};
        n->addComponent<Button>()->targetGraphic = img;
        SceneNode* caption = n->createChild("Text");
        // Anchors on opposite corners with no extra size make the caption fill the button at
        // whatever size place() gives it.
        caption->rectTransform().anchorMin = {0, 0};
        caption->rectTransform().anchorMax = {1, 1};
        caption->rectTransform().sizeDelta = {0, 0};
        auto* t = caption->addComponent<Text>();
        t->fontSize = 14;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
    }
    if (i >= pool.size()) pool.resize(i + 1);
    pool[i] = n;
    return n;
}

void DebugPanel::show(const DebugPanelContent& content) {
    if (!root_) {
        SceneNode* r = node()->createChild("DebugPanel");
        canvas_ = r->addComponent<Canvas>();
        canvas_->sortOrder = kAboveEverything;
        root_ = r;
    }
    root_->setActive(true);
    // Pools never shrink: after five labels, a call with two keeps nodes 0 and 1 active and
    // switches off 2 to 4.
    auto trim = [](std::vector<Ref<SceneNode>>& pool, size_t used) {
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i]) pool[i]->setActive(i < used);
    };
    size_t boxes = content.box ? 1 : 0;
    if (content.box) place(*item(boxes_, 0, "Box"), *content.box);
    trim(boxes_, boxes);
    for (size_t i = 0; i < content.labels.size(); ++i) {
        SceneNode* n = item(labels_, i, "Label");
        place(*n, content.labels[i].rect);
        n->getComponent<Text>()->text = content.labels[i].text;
    }
    trim(labels_, content.labels.size());
    for (size_t i = 0; i < content.buttons.size(); ++i) {
        SceneNode* n = item(buttons_, i, "Button");
        place(*n, content.buttons[i].rect);
        n->find("Text")->getComponent<Text>()->text = content.buttons[i].text;
        auto* b = n->getComponent<Button>();
        // The node is reused, so without this one click would also run the handlers of earlier
        // calls.
        b->onClick.removeAllListeners();
        // The lambda holds its own copy of the function, so it doesn't depend on `content`
        // outliving this call.
        if (auto fn = content.buttons[i].onClick) b->onClick.addListener([fn] { fn(); });
    }
    trim(buttons_, content.buttons.size());
}

void DebugPanel::hide() {
    if (root_) root_->setActive(false);
}

}  // namespace engine
