/*
 * Builds node trees from JSON layouts in two passes. The first walks the document, creating nodes
 * and components and queueing the node paths they refer to; the second resolves the queue once the
 * whole tree exists, since a path may point at a node built later. One Builder serves one load and
 * stops at its first fault, recording the file and JSON path where it happened. The functions at
 * the end wrap a Builder and attach the tree, or hand it back detached, after both passes
 * succeeded, so a failed load adds no nodes.
 */
#include "platform/layout/LayoutLoader.hpp"

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

namespace engine {

namespace {

// Deep enough for any real screen, shallow enough that a runaway file can't exhaust the stack.
constexpr int kMaxDepth = 100;

// An axis where min and max are equal is pinned to one line; where they differ, the rect
// stretches. y grows upward, so "top" has y 1.
struct AnchorPreset {
    const char* name;
    Vec2 min, max;
};
constexpr AnchorPreset kAnchorPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},       {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},        {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
    {"top-stretch", {0, 1}, {1, 1}},        {"bottom-stretch", {0, 0}, {1, 0}},
    {"left-stretch", {0, 0}, {0, 1}},       {"right-stretch", {1, 0}, {1, 1}},
};

// What node paths are relative to.
struct Scope {
    SceneNode* root = nullptr;  // the template's root node
    bool sceneFile = false;     // "/A" names one of the scene file's roots
};

// Where the loader stands: what a message names and what a path is relative to.
struct Site {
    std::string file;
    std::string jsonPath = "$";
    std::vector<std::string> includedFrom;  // "file: $.path", innermost first
    SceneNode* holder = nullptr;
    Scope scope;
};

// error_ is never cleared, so an instance can't be reused after a failure. After a call to fail(),
// the build functions unwind by returning null, false or an empty list.
class Builder final : public LoadContext {
public:
    explicit Builder(Scene* live) : live_(live) {}

    SceneNode* node() const override { return site_.holder; }

    void fail(const std::string& message) override {
        if (failed()) return;  // the first fault is the one worth reading
        // A fault in an included file reads like "b.json: $.children[0].name: expected a string
        // (included from a.json: $.children[2])".
        error_ = site_.file + ": " + site_.jsonPath + ": " + message;
        for (size_t i = 0; i < site_.includedFrom.size(); ++i)
            error_ += (i == 0 ? " (included from " : "; ") + site_.includedFrom[i];
        if (!site_.includedFrom.empty()) error_ += ")";
    }

    void resolveNode(const std::string& path, std::function<void(SceneNode*)> assign) override {
        // lookup() has already reported a path it can't find, so assign never gets null.
        later([this, path, assign = std::move(assign)] {
            if (SceneNode* n = lookup(path)) assign(n);
        });
    }

    // The operation is looked up at once, as it needs no nodes; the target and a path argument
    // wait in the queue. The queued steps write through a raw pointer to out.
    void resolveBinding(const Json& desc, Binding& out) override {
        if (!desc.is_object()) return fail("expected a binding {\"target\", \"call\"}");
        if (!knownMembers(desc, {"target", "call", "arg"}, "a binding")) return;

        const ComponentTypeInfo* type = nullptr;
        {
            // The enclosing block ends this step, so the next one appends to the bare path:
            // ".call" must be gone before ".target" is added.
            auto step = member("call");
            auto call = desc.find("call");
            std::string text = call != desc.end() && call->is_string() ? call->get<std::string>() : "";
            size_t dot = text.find('.');
            // Splits at the first dot: "Menu.open" gives Menu and open, while "open", ".open" and
            // "Menu." are refused.
            if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
                return fail("expected \"Type.operation\"");
            std::string typeName = text.substr(0, dot), opName = text.substr(dot + 1);
            type = ComponentRegistry::instance().find(typeName);
            if (!type) return fail("unknown component type '" + typeName + "'");
            auto op = type->operations.find(opName);
            if (op == type->operations.end())
                return fail("unknown operation '" + opName + "' of " + typeName);
            out.operation = op->second.name;
            out.call = op->second.call;
        }

        Binding* slot = &out;
        auto target = desc.find("target");
        {
            auto step = member("target");
            if (target == desc.end() || !target->is_string()) return fail("expected a node path");
            // The type pointer stays valid until this runs: the registry keeps types in a
            // std::map, whose entries don't move.
            later([this, slot, type, path = target->get<std::string>()] {
                SceneNode* n = lookup(path);
                if (!n) return;
                Component* c = type->findOn(*n);
                if (!c) return fail("node '" + n->name + "' has no " + type->name);
                slot->target = c;
            });
        }
        auto arg = desc.find("arg");
        if (arg == desc.end() || arg->is_null()) return;
        auto step = member("arg");
        if (!arg->is_string()) return fail("expected \"self\" or a node path");
        std::string path = arg->get<std::string>();
        if (path == "self") {
            slot->arg = site_.holder;
            return;
        }
        later([this, slot, path] {
            if (SceneNode* n = lookup(path)) slot->arg = n;
        });
    }

    std::unique_ptr<SceneNode> buildTemplate(const Template& t) {
        begin(t.file);
        // The nodes share this copy through layoutSource, so it outlives the caller's template.
        owner_ = std::make_shared<const Json>(t.root);
        auto root = buildNode(*owner_, Scope{}, 0);
        if (root && !failed()) resolveAll();
        if (failed()) return nullptr;
        return root;
    }

    std::vector<std::unique_ptr<SceneNode>> buildScene(const Template& t) {
        begin(t.file);
        if (!t.root.is_object()) {
            fail("expected {\"nodes\": [...]}");
            return {};
        }
        if (!knownMembers(t.root, {"nodes"}, "a scene file")) return {};
        owner_ = std::make_shared<const Json>(t.root);
        auto nodes = owner_->find("nodes");
        if (nodes == owner_->end() || !nodes->is_array()) {
            fail("expected {\"nodes\": [...]}");
            return {};
        }
        for (size_t i = 0; i < nodes->size(); ++i) {
            auto step = item(".nodes", i);
            auto n = buildNode((*nodes)[i], Scope{nullptr, true}, 0);
            if (!n) return {};
            // Finished roots go into the member, where lookup() can reach them across trees in the
            // second pass.
            sceneRoots_.push_back(std::move(n));
        }
        resolveAll();
        if (failed()) return {};
        // A member isn't moved implicitly on return, and unique_ptrs can't be copied.
        return std::move(sceneRoots_);
    }

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    // Appends a step to the JSON path for as long as it lives.
    class Step {
    public:
        // The destructor cuts the path back to the length remembered here, so steps must end in
        // the reverse order of their start, as nested local variables do.
        Step(std::string& path, const std::string& step) : path_(path), size_(path.size()) { path_ += step; }
        ~Step() { path_.resize(size_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        std::string& path_;
        size_t size_;
    };
    Step member(const std::string& key) { return Step(site_.jsonPath, "." + key); }
    // item("", 2) after member("children") gives "$.children[2]"; item(".nodes", 0) gives
    // "$.nodes[0]".
    Step item(const char* list, size_t i) {
        return Step(site_.jsonPath, std::string(list) + "[" + std::to_string(i) + "]");
    }

    // The site is copied because the path steps and the holder have been unwound by the time run
    // is called.
    struct Pending {
        Site site;
        std::function<void()> run;
    };
    // References resolve once the whole tree exists, each at the site that asked for it.
    void later(std::function<void()> run) { pending_.push_back({site_, std::move(run)}); }

    void begin(const std::string& file) {
        site_ = Site{};
        site_.file = file;
        // The file starts on its own stack, so a template that includes itself is caught as a
        // cycle.
        includeStack_ = {file};
    }

    // Each reference runs with site_ put back as it was when queued, so relative paths and
    // messages fit its place. The first failure stops the loop, and an exception counts as a
    // failure at that place.
    void resolveAll() {
        for (size_t i = 0; i < pending_.size() && !failed(); ++i) {
            site_ = pending_[i].site;
            try {
                pending_[i].run();
            } catch (const std::exception& e) {
                fail(e.what());
            }
        }
        pending_.clear();
    }

    // Turns a misspelt key into a load failure instead of a setting that silently does nothing.
    // Callers check first that j is an object.
    bool knownMembers(const Json& j, std::initializer_list<const char*> allowed, const char* what) {
        for (auto& el : j.items()) {
            const std::string& key = el.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
                auto step = member(key);
                fail("unknown member '" + key + "' of " + what);
                return false;
            }
        }
        return true;
    }

    SceneNode* lookup(const std::string& path) {
        SceneNode* found = nullptr;
        std::string where;
        if (path.empty()) {
            fail("empty node path");
            return nullptr;
        }
        // Tested before the single slash, which would match these paths too.
        if (path.rfind("//", 0) == 0) {
            found = live_ ? live_->find(std::string_view(path).substr(2)) : nullptr;
            where = "in the scene";
        } else if (path[0] == '/') {
            std::string_view rest = std::string_view(path).substr(1);
            if (site_.scope.sceneFile) {
                // "/A/B/C" looks for a root named A and then for "B/C" below it. The first root
                // with that name decides: if "B/C" is missing there, later roots of the same name
                // aren't tried.
                size_t slash = rest.find('/');
                std::string_view first = rest.substr(0, slash);
                for (auto& r : sceneRoots_)
                    if (r->name == first) {
                        found = slash == std::string_view::npos ? r.get() : r->find(rest.substr(slash + 1));
                        break;
                    }
                where = "among the scene's roots";
            } else {
                found = site_.scope.root ? site_.scope.root->find(rest) : nullptr;
                where = "in the layout";
            }
        } else if (path == ".") {
            found = site_.holder;
        } else {
            std::string_view rel = path;
            if (rel.rfind("./", 0) == 0) rel.remove_prefix(2);
            found = site_.holder ? site_.holder->find(rel) : nullptr;
            where = "relative to '" + (site_.holder ? site_.holder->name : std::string()) + "'";
        }
        if (!found) fail("can't find node '" + path + "' " + where);
        return found;
    }

    // scope comes by value, so a root set here holds for this node and its subtree without
    // reaching the caller. depth also rises through includes, so a long chain of them meets the
    // same limit.
    std::unique_ptr<SceneNode> buildNode(const Json& j, Scope scope, int depth) {
        if (depth > kMaxDepth) {
            fail("nodes nested too deep");
            return nullptr;
        }
        if (!j.is_object()) {
            fail("expected a node object");
            return nullptr;
        }
        if (j.contains("template")) return buildInclude(j, scope, depth);
        if (!knownMembers(
                j,
                {"name", "tag", "active", "position", "rotation", "scale", "rect", "components", "children"},
                "a node"))
            return nullptr;
        auto name = j.find("name");
        if (name == j.end()) {
            fail("missing \"name\"");
            return nullptr;
        }
        if (!name->is_string()) {
            auto step = member("name");
            fail("expected a string");
            return nullptr;
        }
        auto node = std::make_unique<SceneNode>(name->get<std::string>());
        // Points at this node's own part of the document while sharing ownership of all of it;
        // cloneNode() later rebuilds the node from here.
        node->layoutSource = std::shared_ptr<const Json>(owner_, &j);
        node->layoutFile = site_.file;
        // The first node of a template becomes what "/" paths start from; the children get it
        // through scope.
        if (!scope.sceneFile && !scope.root) scope.root = node.get();
        if (!applyNodeMembers(*node, j, false)) return nullptr;

        // The children don't exist yet while the components are configured, so a field naming one
        // relies on the queue.
        if (!buildComponents(*node, j, scope)) return nullptr;
        if (auto kids = j.find("children"); kids != j.end()) {
            auto step = member("children");
            if (!kids->is_array()) {
                fail("expected an array of nodes");
                return nullptr;
            }
            for (size_t i = 0; i < kids->size(); ++i) {
                auto at = item("", i);
                auto child = buildNode((*kids)[i], scope, depth + 1);
                if (!child) return nullptr;
                node->addChild(std::move(child));
            }
        }
        return failed() ? nullptr : std::move(node);
    }

    // An include may add components of its own to the template's root, built in the including
    // file's scope.
    std::unique_ptr<SceneNode> buildInclude(const Json& j, Scope scope, int depth) {
        if (!knownMembers(
                j,
                {"template", "name", "tag", "active", "position", "rotation", "scale", "rect", "components"},
                "a template include"))
            return nullptr;
        std::shared_ptr<const Template> t;
        {
            auto step = member("template");
            const Json& ref = j["template"];
            if (!ref.is_string()) {
                fail("expected a resource path");
                return nullptr;
            }
            std::string path = ref.get<std::string>(), why;
            t = Resources::loadTemplate(path, &why);
            if (!t) {
                fail("can't load template '" + path + "': " + why);
                return nullptr;
            }
            // includeStack_ holds the files being built right now, so using one template twice
            // side by side is allowed. If a includes b and b includes a, the message shows "a -> b
            // -> a".
            auto cycle = std::find(includeStack_.begin(), includeStack_.end(), t->file);
            if (cycle != includeStack_.end()) {
                std::string chain;
                for (auto it = cycle; it != includeStack_.end(); ++it) chain += *it + " -> ";
                fail("template include cycle: " + chain + t->file);
                return nullptr;
            }
        }
        // Inside the template, paths in messages start at "$" again, and this place joins the
        // front of includedFrom. It is put back before the overrides are applied, because faults
        // in those belong to the including file.
        Site outer = site_;
        site_ = Site{};
        site_.file = t->file;
        site_.includedFrom.push_back(outer.file + ": " + outer.jsonPath);
        site_.includedFrom.insert(site_.includedFrom.end(), outer.includedFrom.begin(),
                                  outer.includedFrom.end());
        includeStack_.push_back(t->file);
        std::shared_ptr<const Json> outerOwner = owner_;
        // Shares ownership of the template itself, so its nodes keep it alive without a copy of
        // the JSON.
        owner_ = std::shared_ptr<const Json>(t, &t->root);
        // A fresh scope makes "/" inside the template mean the template's own root.
        auto node = buildNode(t->root, Scope{}, depth + 1);
        owner_ = std::move(outerOwner);
        includeStack_.pop_back();
        site_ = std::move(outer);
        // The overrides come after the template's own values and replace them; members left out
        // keep what the template set.
        if (!node || !applyNodeMembers(*node, j, true)) return nullptr;
        if (!buildComponents(*node, j, scope)) return nullptr;
        return node;
    }

    // The "components" array of a node, or of an include's use, added to `node`.
    bool buildComponents(SceneNode& node, const Json& j, const Scope& scope) {
        auto comps = j.find("components");
        if (comps == j.end()) return true;
        auto step = member("components");
        if (!comps->is_array()) {
            fail("expected an array of components");
            return false;
        }
        for (size_t i = 0; i < comps->size(); ++i) {
            auto at = item("", i);
            if (!buildComponent(node, (*comps)[i], scope)) return false;
        }
        return true;
    }

    bool buildComponent(SceneNode& node, const Json& j, Scope scope) {
        if (!j.is_object()) {
            fail("expected {\"type\": ...}");
            return false;
        }
        auto typeIt = j.find("type");
        if (typeIt == j.end()) {
            fail("missing \"type\"");
            return false;
        }
        std::string typeName = typeIt->is_string() ? typeIt->get<std::string>() : "";
        const ComponentTypeInfo* type = ComponentRegistry::instance().find(typeName);
        // create is empty for a type that can't be default-constructed: such a type is known to
        // bindings but can't be built here.
        if (!type || !type->create) {
            auto step = member("type");
            fail(!typeIt->is_string() ? "expected a type name"
                 : !type              ? "unknown component type '" + typeName + "'"
                                      : "component type '" + typeName + "' can't be built from a layout");
            return false;
        }
        // Added before its fields are set, so the node owns it from here on, and on failure it
        // goes away with the node.
        Component* c = node.addComponent(type->create());
        SceneNode* holder = site_.holder;
        Scope outerScope = site_.scope;
        // later() copies site_, so holder and scope must be right before a field parser runs.
        site_.holder = &node;
        site_.scope = scope;
        // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order
        // whatever their order in the file.
        for (auto& el : j.items()) {
            if (el.key() == "type") continue;
            auto step = member(el.key());
            auto field = type->fields.find(el.key());
            if (field == type->fields.end()) {
                fail("unknown field '" + el.key() + "' of " + typeName);
                break;
            }
            try {
                field->second(*c, el.value(), *this);
            } catch (const std::exception& e) {
                // Caught here so the message still names the field; further out, its step would
                // have been unwound.
                fail(e.what());
            }
            if (failed()) break;
        }
        site_.holder = holder;
        site_.scope = outerScope;
        return !failed();
    }

    // The members a node shares with an include's overrides.
    bool applyNodeMembers(SceneNode& n, const Json& j, bool withName) {
        // buildNode() has already read the required name; an include may rename the root.
        if (withName)
            if (auto it = j.find("name"); it != j.end()) {
                auto step = member("name");
                if (!it->is_string()) return fail("expected a string"), false;
                n.name = it->get<std::string>();
            }
        if (auto it = j.find("tag"); it != j.end()) {
            auto step = member("tag");
            if (!it->is_string()) return fail("expected a string"), false;
            n.tag = it->get<std::string>();
        }
        if (auto it = j.find("active"); it != j.end()) {
            auto step = member("active");
            if (!it->is_boolean()) return fail("expected true or false"), false;
            n.setActive(it->get<bool>());
        }
        if (auto it = j.find("position"); it != j.end()) {
            auto step = member("position");
            if (!layout_detail::readScalar(*it, n.localPosition))
                return fail("expected [x, y] or [x, y, z]"), false;
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            auto step = member("rotation");
            Vec3 r;
            if (it->is_number())
                n.localEulerAngles = {0, 0, it->get<float>()};
            else if (it->is_array() && it->size() == 3 && layout_detail::readScalar(*it, r))
                n.localEulerAngles = r;
            else
                return fail("expected degrees or [x, y, z]"), false;
        }
        if (auto it = j.find("scale"); it != j.end()) {
            auto step = member("scale");
            Vec3 s;
            if (it->is_number()) {
                float f = it->get<float>();
                n.localScale = {f, f, f};
            } else if (layout_detail::readScalar(*it, s)) {
                // A two-element scale takes z as 1: [2, 3] gives (2, 3, 1), where z 0 would
                // flatten the node.
                n.localScale = {s.x, s.y, it->size() == 3 ? s.z : 1.0f};
            } else {
                return fail("expected a number, [x, y] or [x, y, z]"), false;
            }
        }
        if (auto it = j.find("rect"); it != j.end()) {
            auto step = member("rect");
            if (!applyRect(n.rectTransform(), *it)) return false;
        }
        return !failed();
    }

    // An include's rect starts from the template's values. Its "landscape" replaces the template's
    // whole landscape shape, while leaving the key out keeps that shape as it was.
    bool applyRect(RectTransform& r, const Json& j) {
        if (!j.is_object()) return fail("expected an object"), false;
        if (!knownMembers(j, {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size", "landscape"},
                          "a rect"))
            return false;
        if (!applyShape(r, j)) return false;
        if (auto it = j.find("landscape"); it != j.end()) {
            auto step = member("landscape");
            if (!it->is_object()) return fail("expected an object"), false;
            if (!knownMembers(*it, {"anchor", "anchorMin", "anchorMax", "pivot", "pos", "size"}, "a rect"))
                return false;
            // What the landscape shape leaves out, it takes from the portrait one.
            RectShape wide = r;
            // With "size" [200, 100] outside and only "pos" inside "landscape", the landscape
            // shape keeps 200 by 100.
            if (!applyShape(wide, *it)) return false;
            r.landscape = wide;
        }
        return true;
    }

    // The preset goes first so that explicit members can refine it: "anchor": "top" with "pivot"
    // [0, 1] keeps the preset's anchors but not its pivot of (0.5, 1).
    bool applyShape(RectShape& r, const Json& j) {
        if (auto it = j.find("anchor"); it != j.end()) {
            auto step = member("anchor");
            std::string name = it->is_string() ? it->get<std::string>() : "";
            auto preset = std::find_if(std::begin(kAnchorPresets), std::end(kAnchorPresets),
                                       [&](const AnchorPreset& p) { return name == p.name; });
            if (preset == std::end(kAnchorPresets))
                return fail(it->is_string() ? "unknown anchor preset '" + name + "'"
                                            : "expected a preset name"),
                       false;
            r.anchorMin = preset->min;
            r.anchorMax = preset->max;
            // The midpoint puts the pivot on the anchors: "top-left" gives (0, 1), "top-stretch"
            // gives (0.5, 1).
            r.pivot = (preset->min + preset->max) * 0.5f;
            // On a stretched axis, clears a size the shape already had; "size" below may set it
            // again. "top-stretch" clears x and leaves y alone.
            if (preset->min.x != preset->max.x) r.sizeDelta.x = 0;
            if (preset->min.y != preset->max.y) r.sizeDelta.y = 0;
        }
        const std::pair<const char*, Vec2 RectShape::*> vectors[] = {{"anchorMin", &RectShape::anchorMin},
                                                                     {"anchorMax", &RectShape::anchorMax},
                                                                     {"pivot", &RectShape::pivot},
                                                                     {"pos", &RectShape::anchoredPosition},
                                                                     {"size", &RectShape::sizeDelta}};
        for (auto& [key, slot] : vectors) {
            auto it = j.find(key);
            if (it == j.end()) continue;
            auto step = member(key);
            if (!layout_detail::readScalar(*it, r.*slot)) return fail("expected [x, y]"), false;
        }
        return true;
    }

    Site site_;
    // Used for "//" paths alone; may be null, and then such paths fail.
    Scene* live_;
    std::vector<std::string> includeStack_;  // files being built, outermost first
    std::shared_ptr<const Json> owner_;      // the document being built, kept alive by its nodes
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<SceneNode>> sceneRoots_;
    std::string error_;
};

// Turns any std::exception into an error text, and writes error only when it returns null.
std::unique_ptr<SceneNode> buildDetached(const Template& layout, Scene* live, std::string& error) {
    Builder b(live);
    try {
        if (auto root = b.buildTemplate(layout)) return root;
    } catch (const std::exception& e) {
        b.fail(std::string("unexpected error: ") + e.what());
    }
    error = b.error();
    return nullptr;
}

bool reportFailure(const std::string& message, std::string* error) {
    log::error("{}", message);
    if (error) *error = message;
    return false;
}

}  // namespace

// The tree comes back unattached; "//" paths search the current scene, if there is one.
BuildResult build(const Template& layout) {
    BuildResult r;
    r.root = buildDetached(layout, Scene::current(), r.error);
    if (!r.root) reportFailure(r.error, nullptr);
    return r;
}

SceneNode* instantiate(const Template& layout, SceneNode* parent, std::string* error) {
    // A parent that is itself outside a scene falls back to the current one. Without a parent some
    // scene is required, as it receives the new root.
    Scene* live = parent && parent->scene() ? parent->scene() : Scene::current();
    if (!parent && !live)
        return reportFailure(layout.file + ": no scene to instantiate into", error), nullptr;
    std::string why;
    auto root = buildDetached(layout, live, why);
    if (!root) return reportFailure(why, error), nullptr;
    return parent ? parent->addChild(std::move(root)) : live->addRoot(std::move(root));
}

SceneNode* cloneNode(const SceneNode& original, SceneNode* parent, std::string* error) {
    if (!original.layoutSource)
        return reportFailure(original.path() + ": made in code, so there is no layout to clone it from",
                             error),
               nullptr;
    // Builds the copy from the JSON the original came from, so changes made to the original since
    // then aren't in it.
    return instantiate(Template{original.layoutFile, *original.layoutSource}, parent, error);
}

bool loadScene(Scene& scene, std::string_view resourcePath, std::string* error) {
    std::string why;
    auto file = Resources::loadTemplate(resourcePath, &why);
    if (!file) return reportFailure(why, error);
    return loadScene(scene, *file, error);
}

bool loadScene(Scene& scene, const Template& sceneFile, std::string* error) {
    // Passing the scene itself makes "//" paths search the nodes already in it.
    Builder b(&scene);
    std::vector<std::unique_ptr<SceneNode>> roots;
    try {
        roots = b.buildScene(sceneFile);
    } catch (const std::exception& e) {
        b.fail(std::string("unexpected error: ") + e.what());
    }
    if (b.failed()) return reportFailure(b.error(), error);
    scene.addRoots(std::move(roots));
    return true;
}

}  // namespace engine
