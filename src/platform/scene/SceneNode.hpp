#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentCast.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/RectTransform.hpp"

namespace engine {

class Scene;

// A scene object: name, tag, active flag, transform, ordered children and components.
class SceneNode : public Object {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode() override;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Transform. Rotation is Euler degrees; the 2D world uses z only.
    Vec3 localPosition;
    Vec3 localEulerAngles;
    Vec3 localScale{1, 1, 1};
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotationZ() const;  // world rotation about z, degrees
    Vec3 lossyScale() const;
    // Maps a point in this node's local space to world space, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // UI nodes carry a rect; board nodes do not.
    std::optional<RectTransform> rect;
    // What the UI layout last wrote to or accepted from localPosition (see UiLayout), kept here
    // so the per-frame resolve needs no lookup.
    Vec2 uiSyncedPosition{0, 0};
    bool uiSyncedLandscape = false;  // the shape of the rect the last resolve used
    // The UI layout's per-node finds (its enabled canvas, layout and scroll components), valid
    // while treeVersion() stands still, so a frame's walks don't rescan the components.
    struct UiScan {
        uint64_t version = ~uint64_t{0};
        Component* canvas = nullptr;
        Component* layout = nullptr;
        Component* scroll = nullptr;
        Component* grow = nullptr;
        // The first enabled graphic (hit tests), and whether there is more than one.
        Component* graphic = nullptr;
        bool moreGraphics = false;
        // A control or a panel, which holds the texts below it.
        bool holds = false;
    };
    mutable UiScan uiScan;
    RectTransform& rectTransform();

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    SceneNode* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneNode* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    // "Wrapper/Tools/ToolList": direct children by name, first match per step. Null when absent.
    SceneNode* find(std::string_view path) const;
    // "/A/B" from the scene root.
    std::string path() const;

    // Moves this node under another (null: to the scene root). Keeps the world position when asked.
    void setParent(SceneNode* newParent, bool worldPositionStays = true);
    // Appends a detached child (built by code or by a layout) and runs its lifecycle if attached.
    SceneNode* addChild(std::unique_ptr<SceneNode> child);
    SceneNode* createChild(std::string childName);

    Component* addComponent(std::unique_ptr<Component> c);
    template <class T, class... A>
    T* addComponent(A&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survives Scene::reload() (only meaningful on root nodes; set on a child, it moves the
    // node to the root first).
    void dontDestroyOnLoad();
    bool persistent() const { return persistent_; }

    // Deferred to the end of the frame, with the whole subtree.
    void destroy();
    bool isDestroyed() const { return destroyQueued_; }

    Scene* scene() const { return scene_; }

    // Moves on with every change to which nodes and components are live, active or enabled, or
    // to where they sit in a tree; per-frame scans keep what they found while it stands still.
    static uint64_t treeVersion() { return treeVersion_; }

private:
    friend class Scene;
    friend class Component;
    void refreshActive(std::vector<Component*>& becameActive, std::vector<Component*>& becameInactive);
    void setSceneRecursive(Scene* s);
    void collectComponents(std::vector<Component*>& out, bool activeOnly);
    static void touchTree() { ++treeVersion_; }
    static inline uint64_t treeVersion_ = 0;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    SceneNode* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;

public:
    // Declared after the fields the per-frame UI walk reads, so those share fewer cache lines.
    std::string name;
    std::string tag;

    // The layout this node was built from, so it can be cloned (nodes made in code have none).
    std::shared_ptr<const nlohmann::json> layoutSource;
    std::string layoutFile;
};

}  // namespace engine
