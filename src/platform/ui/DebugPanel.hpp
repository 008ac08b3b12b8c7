#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Rect.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Canvas;

// What a debug overlay shows this frame, in window pixels from the top-left.
struct DebugPanelContent {
    struct Label {
        Rect rect;
        std::string text;
    };
    struct ButtonSpec {
        Rect rect;
        std::string text;
        std::function<void()> onClick;
    };
    std::optional<Rect> box;
    std::vector<Label> labels;
    std::vector<ButtonSpec> buttons;
};

// Draws debug overlays with the ordinary UI widgets on a canvas above everything else, so their
// buttons take clicks like any other. Nodes are kept from frame to frame and only retexted.
class DebugPanel : public Component {
public:
    void show(const DebugPanelContent& content);
    void hide();

private:
    SceneNode* item(std::vector<Ref<SceneNode>>& pool, size_t i, const char* kind);
    void place(SceneNode& n, const Rect& px) const;
    Ref<SceneNode> root_;
    Ref<Canvas> canvas_;
    std::vector<Ref<SceneNode>> boxes_, labels_, buttons_;
};

}  // namespace engine
