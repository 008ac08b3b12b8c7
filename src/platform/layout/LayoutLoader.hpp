#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/layout/Template.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

// Layout files build node trees. A node object:
//   "name" (required), "tag", "active" (default true),
//   "position" [x, y(, z)], "rotation" z degrees or [x, y, z], "scale" s or [x, y(, z)],
//   "rect" {"anchor": preset | "anchorMin"/"anchorMax" [x, y], "pivot", "pos", "size"},
//   "components" [{"type": "Image", field: value, ...}], "children" [node, ...].
// A preset sets the pivot to its anchor point (unless "pivot" is given) and zeroes the size
// along the axes it stretches (unless "size" is given), so "stretch" alone fills the parent.
// {"template": "Templates/X", ...} includes another layout and then applies the "name",
// "tag", "active", "position", "rotation", "scale" and "rect" given beside it.
//
// Node paths in fields and bindings: see LoadContext::resolveNode. "//A/B" looks in the scene
// the tree goes into (the parent's, the loaded one, else Scene::current()) before it is attached.
//
// Any fault fails the whole load with one message, "<file>: <JSON path>: <what>", logged
// as an error. Trees are built detached and attached only once every field and reference
// has been resolved, so a failed load leaves the scene as it was.

struct BuildResult {
    std::unique_ptr<SceneNode> root;  // null on failure
    std::string error;
};

// A detached tree: fields set, references resolved, no component awake yet.
BuildResult build(const Template& layout);

// Builds and attaches under `parent` (null: as a new root of Scene::current()).
// Null on failure, with nothing attached.
SceneNode* instantiate(const Template& layout, SceneNode* parent, std::string* error = nullptr);

// Reads "<resourcePath>.json" ({"nodes": [...]}) and attaches all its roots to the scene in
// one batch, so the whole scene awakes in execution order. On failure nothing is attached.
// Safe to call again from the scene's reload builder.
// A fresh copy of a node that a layout built, from that layout's description of it (values the
// node took on since are not copied; "/" paths inside it now start at the copy).
SceneNode* cloneNode(const SceneNode& original, SceneNode* parent, std::string* error = nullptr);

bool loadScene(Scene& scene, std::string_view resourcePath, std::string* error = nullptr);
bool loadScene(Scene& scene, const Template& sceneFile, std::string* error = nullptr);

}  // namespace engine
