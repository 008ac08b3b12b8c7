#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/layout/Binding.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

using Json = nlohmann::json;

// What a field parser may ask of the loader while one component is configured.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // The node that holds the component being configured.
    virtual SceneNode* node() const = 0;
    // Fails the whole load with a message; the loader adds the file and the JSON path.
    virtual void fail(const std::string& message) = 0;
    // Resolves a node path after the whole tree is built: "A/B" relative to the node that
    // holds the component, "." that node itself, "/A/B" from the layout's root (in a template
    // below its root node, "/" being the root; in a scene file A names one of its roots), and
    // "//A/B" in the live scene (Scene::find), looked up before the new tree is attached.
    // A path that does not resolve fails the load.
    virtual void resolveNode(const std::string& path, std::function<void(SceneNode*)> assign) = 0;
    // Resolves a binding {"target": path, "call": "Type.operation", "arg": "self" | path | absent}.
    // `out` is filled in place after the tree is built, so it must not move until the load ends.
    virtual void resolveBinding(const Json& desc, Binding& out) = 0;
};

using FieldParser = std::function<void(Component&, const Json&, LoadContext&)>;

struct OperationInfo {
    std::string name;  // "Type.operation"
    std::function<void(Component&, SceneNode*)> call;
};

struct ComponentTypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Finds the component of this type on a node (for bindings and typed refs).
    std::function<Component*(SceneNode&)> findOn;
    std::map<std::string, FieldParser> fields;
    std::map<std::string, OperationInfo> operations;  // keyed by the short operation name
};

namespace layout_detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Item = T;
};

bool readScalar(const Json& v, bool& out);
bool readScalar(const Json& v, int& out);
bool readScalar(const Json& v, float& out);
bool readScalar(const Json& v, double& out);
bool readScalar(const Json& v, std::string& out);
bool readScalar(const Json& v, Vec2& out);
bool readScalar(const Json& v, Vec3& out);
bool readScalar(const Json& v, Color& out);  // "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1

// Reads one value of a supported field type; node refs and bindings go through the context.
template <class F>
void readInto(F& dst, const Json& v, LoadContext& ctx) {
    if constexpr (std::is_enum_v<F>) {
        int i = 0;
        if (!readScalar(v, i)) return ctx.fail("expected an integer");
        dst = static_cast<F>(i);
    } else if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        if (v.is_null()) {
            dst = nullptr;
            return;
        }
        if (!v.is_string()) return ctx.fail("expected a node path");
        F* slot = &dst;
        ctx.resolveNode(v.get<std::string>(), [slot, &ctx](SceneNode* n) {
            if constexpr (std::is_same_v<Target, SceneNode>) {
                (void)ctx;
                *slot = n;
            } else {
                auto* c = n->getComponent<Target>();
                if (!c) return ctx.fail("node '" + n->name + "' has no such component");
                *slot = c;
            }
        });
    } else if constexpr (std::is_same_v<F, Binding>) {
        ctx.resolveBinding(v, dst);
    } else if constexpr (IsEvent<F>::value) {
        // One binding or a list of them. The list is sized before any binding is handed to
        // the context, which fills each one in place once the tree is resolved.
        dst.bindings.clear();
        if (v.is_null()) return;
        dst.bindings.resize(v.is_array() ? v.size() : 1);
        if (!v.is_array()) return ctx.resolveBinding(v, dst.bindings[0]);
        for (size_t i = 0; i < v.size(); ++i) ctx.resolveBinding(v[i], dst.bindings[i]);
    } else if constexpr (IsVector<F>::value) {
        if (!v.is_array()) return ctx.fail("expected an array");
        dst.clear();
        dst.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) readInto(dst[i], v[i], ctx);
    } else {
        if (!readScalar(v, dst)) ctx.fail("wrong value type");
    }
}
}  // namespace layout_detail

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(ComponentTypeInfo& info) : info_(info) {}

    // A member set straight from JSON: bool, int, float, double, string, Vec2, Vec3, Color,
    // enums (as integers), Ref<SceneNode> or Ref<Component type> (node paths), Binding,
    // Event<...> (one binding or a list), and vectors of these.
    template <class F>
    TypeBuilder& field(const std::string& name, F T::*member) {
        info_.fields[name] = [member](Component& c, const Json& v, LoadContext& ctx) {
            layout_detail::readInto(static_cast<T&>(c).*member, v, ctx);
        };
        return *this;
    }
    // A field with its own parser (setters, enums by name, nested objects).
    TypeBuilder& field(const std::string& name, std::function<void(T&, const Json&, LoadContext&)> parse) {
        info_.fields[name] = [parse](Component& c, const Json& v, LoadContext& ctx) {
            parse(static_cast<T&>(c), v, ctx);
        };
        return *this;
    }
    // An operation that layouts may bind to, named "Type.name" in bindings.
    TypeBuilder& op(const std::string& name, void (T::*fn)(SceneNode*)) {
        info_.operations[name] = {info_.name + "." + name,
                                  [fn](Component& c, SceneNode* arg) { (static_cast<T&>(c).*fn)(arg); }};
        return *this;
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        info_.operations[name] = {info_.name + "." + name,
                                  [fn](Component& c, SceneNode*) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    // Ends a registration expression: `static const bool r = ...add<T>("T").field(...).done();`
    bool done() const { return true; }

  private:
    ComponentTypeInfo& info_;
};

// Every component type that layouts can name: its constructor, fields and operations.
class ComponentRegistry {
  public:
    static ComponentRegistry& instance();

    template <class T>
    TypeBuilder<T> add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentTypeInfo& info = types_[name];
        info.name = name;
        if constexpr (std::is_default_constructible_v<T>) info.create = [] { return std::make_unique<T>(); };
        info.findOn = [](SceneNode& n) -> Component* { return n.getComponent<T>(); };
        return TypeBuilder<T>(info);
    }
    const ComponentTypeInfo* find(const std::string& name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ComponentTypeInfo>& types() const { return types_; }

  private:
    std::map<std::string, ComponentTypeInfo> types_;
};

}  // namespace engine
