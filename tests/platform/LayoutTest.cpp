/*
 * Checks how JSON layouts become scene nodes. Small components registered by name serve as
 * subjects, the layouts come from the test data folder or from inline text, and the assertions
 * read the resulting tree, the captured log and the record of awakes. Building gives a detached
 * tree, instantiating attaches it, and loading a scene adds its roots as one batch. A failure must
 * give an error with file and JSON path and leave the scene as it was. The fixture resets what the
 * tests share: resource root, log capture, current scene and awake record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"

using namespace engine;
using ::testing::StartsWith;

namespace {
// Node names in the order their LayoutProbe components awoke. It is global because the loader
// creates the components, which have no link to the fixture.
std::vector<std::string> g_awakes;

// Receives the button bindings and records each call, so a test can compare order and argument
// together.
struct LayoutTarget : Component {
    std::vector<std::string> calls;
    // A null node is recorded as "none" instead of being dereferenced, so a lost argument shows as
    // a failed comparison and not as a crash.
    void onClickButton(SceneNode* n) { calls.push_back(n ? n->name : "none"); }
    void reset() { calls.push_back("reset"); }
};

// Offers the layout reader different kinds of field: text, numbers, a flag, a vector, a colour, a
// list, a reference to a node and one to a component.
struct LayoutProbe : Component {
    std::string title;
    int count = 0;
    float alpha = 1;
    bool flag = false;
    Vec2 offset;
    Color tint;
    std::vector<int> ids;
    Ref<SceneNode> label;
    Ref<LayoutTarget> target;
    int order = 0;
    // Taken inside awake(), because a look at `label` after the load couldn't tell whether it was
    // set before or after the component awoke.
    bool labelSetAtAwake = false;

    // Returns a field that layouts can set as "order", so the data file decides which probe awakes
    // first.
    int executionOrder() const override { return order; }
    void awake() override {
        g_awakes.push_back(node()->name);
        labelSetAtAwake = static_cast<bool>(label);
    }
};

// Its bindings come from the "onClick" member of a layout; the tests invoke the event directly,
// with no pointer input involved.
struct LayoutButton : Component {
    Event<> onClick;
};

// Runs during static initialisation, so the types are known before a test loads a layout. The
// strings are the names the JSON uses for "type", for members and for the part of "call" after the
// dot. `labelSetAtAwake` isn't listed, as awake() sets it and no layout should.
const bool kRegistered = [] {
    auto& r = ComponentRegistry::instance();
    r.add<LayoutTarget>("LayoutTarget")
        .op("onClickButton", &LayoutTarget::onClickButton)
        .op("reset", &LayoutTarget::reset)
        .done();
    r.add<LayoutProbe>("LayoutProbe")
        .field("title", &LayoutProbe::title)
        .field("count", &LayoutProbe::count)
        .field("alpha", &LayoutProbe::alpha)
        .field("flag", &LayoutProbe::flag)
        .field("offset", &LayoutProbe::offset)
        .field("tint", &LayoutProbe::tint)
        .field("ids", &LayoutProbe::ids)
        .field("label", &LayoutProbe::label)
        .field("target", &LayoutProbe::target)
        .field("order", &LayoutProbe::order)
        .done();
    return r.add<LayoutButton>("LayoutButton").field("onClick", &LayoutButton::onClick).done();
}();

// `file` needn't exist on disk: it is only the name that error messages about this text begin
// with.
Template parsed(const std::string& file, const char* text) {
    return {file, Json::parse(text)};
}

// Uses EXPECT and not ASSERT, so one wrong member doesn't hide the others. Failures point at these
// lines, so a caller that loops needs a SCOPED_TRACE to tell its cases apart.
void expectRect(const RectTransform& r, Vec2 min, Vec2 max, Vec2 pivot, Vec2 pos, Vec2 size) {
    EXPECT_EQ(r.anchorMin, min);
    EXPECT_EQ(r.anchorMax, max);
    EXPECT_EQ(r.pivot, pivot);
    EXPECT_EQ(r.anchoredPosition, pos);
    EXPECT_EQ(r.sizeDelta, size);
}
}  // namespace

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test runs with unregistered types.
        ASSERT_TRUE(kRegistered);
        savedRoot_ = Resources::root();
        // SNOUTVILLE_TEST_DATA must be a string literal, since the compiler joins it to "/layout".
        // Resource names in the tests are relative to this folder.
        Resources::setRoot(SNOUTVILLE_TEST_DATA "/layout");
        g_awakes.clear();
        log::captureInto(&logLines);
    }
    // The capture points at `logLines`, which dies with the fixture, and the current scene was a
    // local of the test body; neither pointer may reach the next test.
    void TearDown() override {
        log::captureInto(nullptr);
        Scene::setCurrent(nullptr);
        Resources::setRoot(savedRoot_);
    }
    // EXPECT_NE because the ASSERT macros return without a value, which a function with a result
    // can't do.
    std::shared_ptr<const Template> panel() {
        auto t = Resources::loadTemplate("Templates/Test/Panel");
        EXPECT_NE(t, nullptr);
        return t;
    }

    std::vector<std::string> logLines;

private:
    std::filesystem::path savedRoot_;
};

// The expected values mirror the Panel template on disk, so a change to that file has to be
// followed here.
TEST_F(LayoutTest, BuildsADetachedTreeWithTransformsRectsFieldsAndReferences) {
    BuildResult r = build(*panel());
    ASSERT_NE(r.root, nullptr) << r.error;
    SceneNode& root = *r.root;
    EXPECT_EQ(root.scene(), nullptr);
    EXPECT_TRUE(g_awakes.empty());  // nothing awakes before it is attached

    EXPECT_EQ(root.name, "Panel");
    EXPECT_EQ(root.tag, "Dialog");
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(root.localPosition, Vec3(1, 2, 0));
    EXPECT_EQ(root.localEulerAngles, Vec3(0, 0, 90));
    EXPECT_EQ(root.localScale, Vec3(2, 3, 1));
    ASSERT_TRUE(root.rect);
    expectRect(*root.rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // Wrapper is inactive, yet find() reaches it and the nodes below it: lookups by path don't
    // skip inactive nodes.
    SceneNode* wrapper = root.find("Wrapper");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_FALSE(wrapper->activeSelf());
    ASSERT_TRUE(wrapper->rect);
    // Both anchors are the parent's bottom right corner and the pivot is the same corner of the
    // box, so this is a box of 110 by 110 whose own corner lies 80 left of and 120 above the
    // parent's.
    expectRect(*wrapper->rect, {1, 0}, {1, 0}, {1, 0}, {-80, 120}, {110, 110});
    EXPECT_EQ(root.find("Wrapper/Title/Text")->localPosition, Vec3(0, 10, -1));
    // A rect belongs to the node that declares it: Title has none although its parent Wrapper
    // does.
    EXPECT_FALSE(root.find("Wrapper/Title")->rect);

    auto* probe = wrapper->getComponent<LayoutProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->title, "Hello");
    EXPECT_EQ(probe->count, 3);
    EXPECT_FLOAT_EQ(probe->alpha, 0.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->offset, Vec2(4, 5));
    EXPECT_FLOAT_EQ(probe->tint.r, 1);
    // 128 / 255 is about 0.50196, so the tolerance of 0.001 still tells it from a plain 0.5.
    EXPECT_NEAR(probe->tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(probe->ids, (std::vector<int>{1, 2, 3}));
    // Compared by address. The label lies below the probe's node and the target above it, so
    // references must resolve in both directions.
    EXPECT_EQ(probe->label.get(), root.find("Wrapper/Title/Text"));
    EXPECT_EQ(probe->target.get(), root.getComponent<LayoutTarget>());
}

TEST_F(LayoutTest, ButtonBindingsCallTheOperationWithTheirArgument) {
    Scene scene;
    Scene::setCurrent(&scene);
    std::string error;
    // With a null parent the new tree becomes a root of the current scene, which is why
    // setCurrent() comes first.
    SceneNode* root = instantiate(*panel(), nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(scene.roots().size(), 1u);
    auto* target = root->getComponent<LayoutTarget>();

    auto* close = root->find("Wrapper/Buttons/CloseButton")->getComponent<LayoutButton>();
    ASSERT_EQ(close->onClick.bindings.size(), 1u);
    EXPECT_EQ(close->onClick.bindings[0].operation, "LayoutTarget.onClickButton");
    close->onClick.invoke();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"CloseButton"}));

    target->calls.clear();
    // One click gives two calls in order: the first passes a node other than the button itself,
    // the second an operation that takes no argument.
    root->find("Wrapper/Buttons/ShareButton")->getComponent<LayoutButton>()->onClick.invoke();
    EXPECT_EQ(target->calls, (std::vector<std::string>{"Title", "reset"}));
}

TEST_F(LayoutTest, SceneFileIncludesTemplatesWithOverridesAndAwakesAsOneBatch) {
    Scene scene;
    // Made before the load because the scene file refers to it; without it that reference couldn't
    // be resolved and the load would fail.
    SceneNode* persistent = scene.createRoot("Persistent");
    std::string error;
    ASSERT_TRUE(loadScene(scene, "Scenes/Test/Game", &error)) << error;
    // Persistent and the two roots from the file.
    ASSERT_EQ(scene.roots().size(), 3u);

    // The later root's lower execution order awakes first: both roots joined in one batch,
    // with every reference already set.
    EXPECT_EQ(g_awakes, (std::vector<std::string>{"DialogManager", "UIManager"}));
    auto* manager = scene.find("DialogManager")->getComponent<LayoutProbe>();
    auto* ui = scene.find("UIManager")->getComponent<LayoutProbe>();
    // DialogManager's target lies in the UIManager tree, and UIManager's label in the
    // DialogManager tree. Such crossing references can only be set at awake if both trees exist
    // before either awakes.
    EXPECT_TRUE(manager->labelSetAtAwake);
    EXPECT_TRUE(ui->labelSetAtAwake);
    EXPECT_EQ(manager->label.get(), persistent);
    EXPECT_EQ(manager->target.get(), scene.find("UIManager")->getComponent<LayoutTarget>());
    EXPECT_EQ(ui->label.get(), scene.find("DialogManager/Dialog"));

    // Two includes of the same template, one with overrides and one without. Each also brings a
    // LayoutProbe on its inactive Wrapper, which is why neither shows up in g_awakes.
    SceneNode* dialog = scene.find("DialogManager/Dialog");
    SceneNode* plain = scene.find("DialogManager/Panel");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dialog->localPosition, Vec3(5, 6, 0));
    EXPECT_EQ(dialog->localEulerAngles, Vec3(0, 0, 90));  // not overridden: the template's
    // Only the anchored position differs from the template, so members of a rect are overridden
    // one by one and not as a whole.
    expectRect(*dialog->rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {7, 8}, {0, 0});
    EXPECT_EQ(plain->localPosition, Vec3(1, 2, 0));
    expectRect(*plain->rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // "/" inside each include is that include's own root.
    dialog->find("Wrapper/Buttons/CloseButton")->getComponent<LayoutButton>()->onClick.invoke();
    EXPECT_EQ(dialog->getComponent<LayoutTarget>()->calls, (std::vector<std::string>{"CloseButton"}));
    // Both instances have a target of the same type at the same place, so a binding resolved to
    // the wrong one would leave its call here.
    EXPECT_TRUE(plain->getComponent<LayoutTarget>()->calls.empty());

    // A component the include adds binds in the including file's scope.
    ASSERT_NE(dialog->getComponent<LayoutButton>(), nullptr);
    // The button must exist on the one instance only; if the include had changed the shared
    // template, this node would have it too.
    EXPECT_EQ(plain->getComponent<LayoutButton>(), nullptr);
    dialog->getComponent<LayoutButton>()->onClick.invoke();
    // The target lies in another root, outside the included template, and the argument is the
    // include's node under its overriding name.
    EXPECT_EQ(scene.find("UIManager")->getComponent<LayoutTarget>()->calls,
              (std::vector<std::string>{"Dialog"}));
}

TEST_F(LayoutTest, AnchorPresetsSetAnchorsPivotAndStretchedSize) {
    struct Case {
        const char* rect;
        // What expectRect takes, without the anchored position, which is zero in each case.
        Vec2 min, max, pivot, size;
    };
    // A preset that stretches an axis sets that axis of the size to 0, since the size is then
    // added to the anchored span; the other axis stays at 100. For "left-stretch" x is anchored at
    // 0 and y runs from 0 to 1, so the size is {100, 0}. A given "size" or "pivot" wins over the
    // preset. Plain "anchorMin" and "anchorMax" leave the size alone, so the last case keeps {100,
    // 100} although it spans both axes.
    const Case cases[] = {
        {R"({"anchor": "center"})", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}},
        {R"({"anchor": "top"})", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}},
        {R"({"anchor": "bottom"})", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {100, 100}},
        {R"({"anchor": "left"})", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 100}},
        {R"({"anchor": "right"})", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 100}},
        {R"({"anchor": "top-left"})", {0, 1}, {0, 1}, {0, 1}, {100, 100}},
        {R"({"anchor": "top-right"})", {1, 1}, {1, 1}, {1, 1}, {100, 100}},
        {R"({"anchor": "bottom-left"})", {0, 0}, {0, 0}, {0, 0}, {100, 100}},
        {R"({"anchor": "bottom-right"})", {1, 0}, {1, 0}, {1, 0}, {100, 100}},
        {R"({"anchor": "stretch"})", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}},
        {R"({"anchor": "top-stretch", "size": [0, 80]})", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}},
        {R"({"anchor": "bottom-stretch"})", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}},
        {R"({"anchor": "left-stretch"})", {0, 0}, {0, 1}, {0, 0.5f}, {100, 0}},
        {R"({"anchor": "right-stretch"})", {1, 0}, {1, 1}, {1, 0.5f}, {100, 0}},
        {R"({"anchor": "top-left", "pivot": [0.5, 0.5]})", {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, 100}},
        {R"({"anchorMin": [0.2, 0.3], "anchorMax": [0.8, 0.9]})",
         {0.2f, 0.3f},
         {0.8f, 0.9f},
         {0.5f, 0.5f},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        // The pasted text is a temporary that lives until the end of this statement, so c_str()
        // stays good while parsed() reads it.
        BuildResult r = build(
            parsed("Templates/Rect.json", (R"({"name": "N", "rect": )" + std::string(c.rect) + "}").c_str()));
        ASSERT_NE(r.root, nullptr) << r.error;
        expectRect(*r.root->rect, c.min, c.max, c.pivot, {0, 0}, c.size);
    }
}

TEST_F(LayoutTest, FailedInstantiateAttachesNothing) {
    Scene scene;
    SceneNode* parent = scene.createRoot("Parent");
    std::string error;
    // The bad reference sits on a child, so a builder that attached nodes as it went would already
    // have put X under Parent when it failed.
    auto bad = parsed("Templates/Bad.json", R"({"name": "X", "children": [
        {"name": "Y", "components": [{"type": "LayoutProbe", "label": "Nope"}]}]})");
    EXPECT_EQ(instantiate(bad, parent, &error), nullptr);
    // The path starts at the template's root, "$", and counts children and components from 0.
    EXPECT_EQ(
        error,
        "Templates/Bad.json: $.children[0].components[0].label: can't find node 'Nope' relative to 'Y'");
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(g_awakes.empty());
}

TEST_F(LayoutTest, EveryKindOfBadLayoutFailsWithFileAndJsonPathAndLeavesTheSceneAlone) {
    struct Case {
        const char* what;
        const char* resource;  // a scene file on disk, or null to use `json`
        const char* json;
        const char* error;  // the message starts with this
    };
    // A path leads to the faulty member in the file that holds it:
    // "$.nodes[0].components[1].onClick.call" belongs to the second component of the first node. A
    // fault inside a template is reported against the template, followed by the chain of includes
    // from the innermost outwards, as in CycleB, then CycleA, then the scene.
    const Case cases[] = {
        {"malformed scene file", "Scenes/Test/Malformed", nullptr,
         "Scenes/Test/Malformed.json: parse error at line 2, column 18"},
        {"missing scene file", "Scenes/Test/Nope", nullptr, "Scenes/Test/Nope.json: not found"},
        {"not a scene file", nullptr, R"([1])", "Scenes/Bad.json: $: expected {\"nodes\": [...]}"},
        {"unknown node member", nullptr, R"({"nodes": [{"name": "A", "compnents": []}]})",
         "Scenes/Bad.json: $.nodes[0].compnents: unknown member 'compnents' of a node"},
        {"missing name", nullptr, R"({"nodes": [{"name": "A", "children": [{"active": false}]}]})",
         "Scenes/Bad.json: $.nodes[0].children[0]: missing \"name\""},
        {"bad position", nullptr, R"({"nodes": [{"name": "A", "position": [1]}]})",
         "Scenes/Bad.json: $.nodes[0].position: expected [x, y] or [x, y, z]"},
        {"unknown anchor", nullptr, R"({"nodes": [{"name": "A", "rect": {"anchor": "middle"}}]})",
         "Scenes/Bad.json: $.nodes[0].rect.anchor: unknown anchor preset 'middle'"},
        {"unknown landscape anchor", nullptr,
         R"({"nodes": [{"name": "A", "rect": {"landscape": {"anchor": "middle"}}}]})",
         "Scenes/Bad.json: $.nodes[0].rect.landscape.anchor: unknown anchor preset 'middle'"},
        {"unknown component type", nullptr, R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].type: unknown component type 'Nope'"},
        {"unknown field", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutProbe", "titel": "x"}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].titel: unknown field 'titel' of LayoutProbe"},
        {"wrong value type", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutProbe", "count": "three"}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].count: wrong value type"},
        {"unknown operation", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutTarget"},
             {"type": "LayoutButton", "onClick": {"target": ".", "call": "LayoutTarget.onClik"}}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[1].onClick.call: unknown operation 'onClik' of "
         "LayoutTarget"},
        {"binding target lacks the component", nullptr,
         R"({"nodes": [{"name": "A", "components": [
             {"type": "LayoutButton", "onClick": {"target": "/A", "call": "LayoutTarget.reset"}}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].onClick.target: node 'A' has no LayoutTarget"},
        {"typed reference lacks the component", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutProbe", "target": "."}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].target: node 'A' has no such component"},
        {"unresolved child path", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutProbe", "label": "B/C"}],
             "children": [{"name": "B"}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].label: can't find node 'B/C' relative to 'A'"},
        {"unresolved scene path", nullptr,
         R"({"nodes": [{"name": "A", "components": [{"type": "LayoutProbe", "label": "//Nowhere"}]}]})",
         "Scenes/Bad.json: $.nodes[0].components[0].label: can't find node '//Nowhere' in the scene"},
        {"missing template", nullptr, R"({"nodes": [{"template": "Templates/Test/Nope"}]})",
         "Scenes/Bad.json: $.nodes[0].template: can't load template 'Templates/Test/Nope': "
         "Templates/Test/Nope.json: not found"},
        {"template path leaving the assets", nullptr,
         R"({"nodes": [{"template": "../Templates/Test/Panel"}]})",
         "Scenes/Bad.json: $.nodes[0].template: can't load template '../Templates/Test/Panel': "
         "../Templates/Test/Panel.json: refused resource path"},
        {"malformed template", nullptr, R"({"nodes": [{"template": "Templates/Test/Malformed"}]})",
         "Scenes/Bad.json: $.nodes[0].template: can't load template 'Templates/Test/Malformed': "
         "Templates/Test/Malformed.json: parse error at line 2"},
        {"fault inside a template", nullptr,
         R"({"nodes": [{"name": "A", "children": [{"template": "Templates/Test/BadField"}]}]})",
         "Templates/Test/BadField.json: $.children[1].components[0].sprit: unknown field 'sprit' of "
         "LayoutProbe "
         "(included from Scenes/Bad.json: $.nodes[0].children[0])"},
        {"cyclic include", nullptr, R"({"nodes": [{"template": "Templates/Test/CycleA"}]})",
         "Templates/Test/CycleB.json: $.children[0].template: template include cycle: "
         "Templates/Test/CycleA.json -> Templates/Test/CycleB.json -> Templates/Test/CycleA.json "
         "(included from Templates/Test/CycleA.json: $.children[0]; Scenes/Bad.json: $.nodes[0])"},
        {"children beside an include", nullptr,
         R"({"nodes": [{"template": "Templates/Test/Panel", "children": []}]})",
         "Scenes/Bad.json: $.nodes[0].children: unknown member 'children' of a template include"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a scene that already holds one node made in code, so the checks below can
        // tell an untouched scene from an emptied or extended one.
        Scene scene;
        SceneNode* existing = scene.createRoot("Existing");
        // SetUp runs once for the whole table, so without this an awake in one case would fail
        // those after it.
        g_awakes.clear();
        logLines.clear();
        std::string error;
        // Malformed text has to come from disk, because parsed() would meet it before the loader
        // is even called.
        bool ok = c.resource ? loadScene(scene, c.resource, &error)
                             : loadScene(scene, parsed("Scenes/Bad.json", c.json), &error);
        EXPECT_FALSE(ok);
        EXPECT_THAT(error, StartsWith(c.error));
        // The log gets the same text the caller does, with only the level in front.
        EXPECT_THAT(logLines, ::testing::Contains("error: " + error));
        ASSERT_EQ(scene.roots().size(), 1u);
        EXPECT_EQ(scene.roots()[0].get(), existing);
        EXPECT_EQ(existing->childCount(), 0u);
        EXPECT_TRUE(g_awakes.empty());
    }
}

TEST_F(LayoutTest, ANodeBuiltFromALayoutClonesFromItAndOneMadeInCodeDoesNot) {
    Scene scene;
    Scene::setCurrent(&scene);
    scene.createRoot("Persistent");  // the scene file refers to it
    ASSERT_TRUE(loadScene(scene, "Scenes/Test/Game"));
    SceneNode* wrapper = scene.find("DialogManager/Dialog/Wrapper");
    ASSERT_NE(wrapper, nullptr);
    SceneNode* title = wrapper->find("Title");
    size_t before = wrapper->childCount();
    // The live nodes are changed before the clone, so a copy taken from them would carry this name
    // and the position {9, 9, 9}.
    title->name = "Renamed at run time";
    title->find("Text")->localPosition = {9, 9, 9};
    SceneNode* copy = cloneNode(*title, wrapper);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(wrapper->childCount(), before + 1);
    EXPECT_EQ(copy->name, "Title");  // the layout's values, not the ones changed since
    ASSERT_NE(copy->find("Text"), nullptr);
    EXPECT_EQ(copy->find("Text")->localPosition, Vec3(0, 10, -1));

    std::string error;
    // A node made by createRoot() has no layout to build a copy from, so cloning fails and the
    // error names it by its path in the scene.
    EXPECT_EQ(cloneNode(*scene.createRoot("Loose"), nullptr, &error), nullptr);
    EXPECT_NE(error.find("/Loose"), std::string::npos) << error;
}
