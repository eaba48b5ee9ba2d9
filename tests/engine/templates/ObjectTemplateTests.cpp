/*
 * Follows object templates from JSON text to live objects: Parse builds a template, and
 * Instantiate or InstantiateRoots makes objects, components and references from it. Structural
 * faults throw TemplateError and give no template, while faults local to a node or field log one
 * error line and let the rest load. The Probe component makes the work visible, as it keeps what
 * it saw in OnCreate and its callbacks show up in Calls(). The asset resolver is static state that
 * two tests set for themselves. The final test copies a live tree and compares it with the
 * original field by field.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/RectTransform.h"
#include "tests/engine/templates/TemplateFixture.h"

namespace templatetests {
namespace {

using engine::LogCapture;
using engine::LogType;
using engine::SceneObject;

// Keeps only errors, in the order they were logged, so that a warning does not disturb the counts.
std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
        if (e.type == LogType::Error) out.push_back(e.condition);
    return out;
}

TEST_F(TemplateTest, BuildsNodesTransformsAndFields) {
    LogCapture log;
    // Uses many kinds of value at once: whole numbers for float fields, an enum given by number,
    // colours with three and with four parts, and a plain and a rectangular transform.
    auto t = Parse(R"({"format": 1, "root": {
        "name": "Root", "layer": 3, "tag": "Player",
        "transform": {"localPosition": [1, 2, 3], "localRotation": [0, 90, 0], "localScale": [2, 2, 2]},
        "components": [
          {"type": "engine.Camera", "fields": {"depth": 4, "clearFlags": 3, "rect": [0, 0, 0.5, 1],
                                              "backgroundColor": [0.25, 0.5, 0.75], "enabled": false}},
          {"type": "test.Probe", "fields": {"count": 7, "speed": 2.5, "flag": true, "label": "p",
                                            "offset": [1, 0, -1], "tint": [1, 0, 0, 0.5]}}],
        "children": [
          {"name": "Hidden", "active": false},
          {"name": "Panel", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "pivot": [0, 1], "sizeDelta": [-20, -10]}}]}})",
                   "good");
    ASSERT_EQ(t->GetParseErrorCount(), 0);
    SceneObject* root = t->Instantiate();
    // The capture was opened before parsing, so this covers errors from both steps.
    EXPECT_TRUE(ErrorLines(log).empty());

    // Instantiate adds "(Clone)" to the root's name only; the children are found below by the
    // names written in the file.
    EXPECT_EQ(root->GetName(), "Root(Clone)");
    EXPECT_EQ(root->GetLayer(), 3);
    EXPECT_EQ(root->GetTag(), "Player");
    EXPECT_EQ(root->GetTransform()->GetLocalPosition(), engine::Vector3(1, 2, 3));
    // The rotation is written as angles in degrees and compared with a tolerance, since converting
    // it can round.
    EXPECT_NEAR(root->GetTransform()->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root->GetTransform()->GetLocalScale(), engine::Vector3(2, 2, 2));

    auto* cam = root->GetComponent<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->depth, 4.0f);
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::Depth);
    EXPECT_EQ(cam->rect, engine::Rect(0, 0, 0.5f, 1));
    // A colour written with three parts gets an alpha of 1.
    EXPECT_EQ(cam->backgroundColor, engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    // "enabled" stands among the fields but switches the component itself off.
    EXPECT_FALSE(cam->IsEnabled());

    auto* p = root->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "p");
    EXPECT_EQ(p->offset, engine::Vector3(1, 0, -1));
    EXPECT_EQ(p->tint, engine::Color(1, 0, 0, 0.5f));

    engine::Transform* hidden = root->GetTransform()->Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetSceneObject()->IsActiveSelf());
    // The panel has a RectTransform because its transform block names that type. The block's other
    // keys, such as "pivot", are refused on a plain transform, as the table of local faults shows.
    auto* panel = root->GetTransform()->Find("Panel")->GetSceneObject()->GetRectTransform();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAnchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(panel->GetPivot(), engine::Vector2(0, 1));
    EXPECT_EQ(panel->GetSizeDelta(), engine::Vector2(-20, -10));
    EXPECT_EQ(root->GetTransform()->GetChild(0), hidden);  // document order
}

// One text that must be refused as a whole, with the words its exception must contain.
struct BrokenFile {
    const char* json;
    const char* mentions;  // the key or fault the message must name
};

TEST_F(TemplateTest, StructuralFaultsRejectTheWholeTemplate) {
    // A template needs format 1 and either one root object or a list of roots that is not empty,
    // but not both. Each node needs a name with at least one character. The fault is given as a
    // path: in [{"name": "A"}, {}] the second entry has no name, so the message says
    // 'roots[1].name'.
    const BrokenFile cases[] = {
        {R"({"format": 1, "root": )", "not valid JSON"},
        {R"([1, 2])", "JSON object"},
        {R"({"root": {"name": "R"}})", "'format'"},
        {R"({"format": 2, "root": {"name": "R"}})", "'format'"},
        {R"({"format": 1})", "'root'"},
        {R"({"format": 1, "root": []})", "'root'"},
        {R"({"format": 1, "root": {"active": true}})", "'root.name'"},
        {R"({"format": 1, "root": {"name": ""}})", "'root.name'"},
        {R"({"format": 1, "roots": []})", "'roots'"},
        {R"({"format": 1, "roots": [{"name": "A"}, {}]})", "'roots[1].name'"},
        {R"({"format": 1, "root": {"name": "A"}, "roots": [{"name": "B"}]})", "not both"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Parse(c.json, "broken.json");
            // Reached only if Parse accepted the text. Exceptions other than TemplateError are not
            // caught, so they fail the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const engine::TemplateError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("template 'broken.json'"), std::string::npos) << m;
            EXPECT_NE(m.find(c.mentions), std::string::npos) << m;
        }
    }
}

TEST_F(TemplateTest, DeepOrOverflowingTemplatesAreTemplateErrors) {
    // Each child level is two JSON levels: the "children" list and the node object.
    const auto nested = [](int levels) {
        // The two strings grow together, each round opening an object and a list and closing both
        // again, so the text is balanced at every depth.
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name": "n", "children": [)";
            close += "]}";
        }
        return R"({"format": 1, "root": {"name": "R", "children": [)" + open + R"({"name": "leaf"})" + close + "]}}";
    };
    struct Case {
        std::string json;
        const char* mentions;
    };
    // The first text goes 40004 levels deep. In the second, 1e999 does not fit a double; it is
    // reported like a syntax error, whereas settings name the key in that case.
    const Case cases[] = {
        {nested(20000), "nesting deeper than 512 levels"},
        {R"({"format": 1, "root": {"name": "R", "transform": {"localPosition": [1e999, 0, 0]}}})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.json, "broken.json");
            ADD_FAILURE() << "parsed " << c.json.substr(0, 60);
        } catch (const engine::TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // Deep hierarchies within the bound still load.
    EXPECT_NO_THROW(Parse(nested(200), "deep.json"));
}

TEST_F(TemplateTest, UnreadableFileIsATemplateError) {
    // A file that cannot be read gives the same exception type as bad content, so one catch serves
    // both.
    EXPECT_THROW(engine::ObjectTemplate::Load("/nonexistent/FirstScene.json"), engine::TemplateError);
}

// A fault that costs only the part it stands in. The node and key are matched together as one
// piece of the error line, and the message is searched for separately.
struct LocalFault {
    const char* badChild;  // JSON of the first child of Root; a sibling "Keep" follows it
    const char* node;      // the node the error line names
    const char* key;       // the key it names
    const char* message;   // part of the message
};

TEST_F(TemplateTest, LocalFaultsGiveOneErrorLineAndTheRestLoads) {
    // The node is named by its path as written, "Root/Bad", without the "(Clone)" of the instance.
    // A child that is no object or has no name cannot be named itself, so the line names its
    // parent and the child's index. Fields are given as component type and field, such as
    // "test.Probe.count", and other parts by their index, such as "components[0].type". Nodes and
    // components share one set of ids: the last case gives id 1 to both and is refused.
    const LocalFault cases[] = {
        {R"({"name": "Bad", "components": [{"type": "test.Missing"}]})", "Root/Bad", "components[0].type",
         "unknown component type 'test.Missing'"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"nope": 1, "count": 3}}]})", "Root/Bad",
         "test.Probe.nope", "unknown field"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"count": "many"}}]})", "Root/Bad",
         "test.Probe.count", "skipped"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"count": 2.5}}]})", "Root/Bad",
         "test.Probe.count", "skipped"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"offset": [1]}}]})", "Root/Bad",
         "test.Probe.offset", "vector"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"camera": {"ref": 99}}}]})", "Root/Bad",
         "test.Probe.camera", "declares id 99"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"camera": {"ref": "x"}}}]})", "Root/Bad",
         "test.Probe.camera", "integer id"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "fields": {"camera": {"id": 1}}}]})", "Root/Bad",
         "test.Probe.camera", R"({"ref": ID})"},
        {R"({"name": "Bad", "id": 5, "components": [{"type": "test.Probe", "fields": {"camera": {"ref": 5}}}]})",
         "Root/Bad", "test.Probe.camera", "does not fit"},
        {R"({"active": true})", "Root", "children[0].name", "non-empty text name"},
        {R"(5)", "Root", "children[0]", "node object"},
        {R"({"name": "Bad", "layer": 40})", "Root/Bad", "layer", "0-31"},
        {R"({"name": "Bad", "active": "yes"})", "Root/Bad", "active", "boolean"},
        {R"({"name": "Bad", "colour": 1})", "Root/Bad", "colour", "unknown node key"},
        {R"({"name": "Bad", "components": [{"fields": {}}]})", "Root/Bad", "components[0].type", "text type"},
        {R"({"name": "Bad", "components": [{"type": "test.Probe", "enabled": false}]})", "Root/Bad",
         "components[0].enabled", "unknown component key"},
        {R"({"name": "Bad", "components": {}})", "Root/Bad", "components", "list"},
        {R"({"name": "Bad", "components": [{"type": "engine.Renderer"}]})", "Root/Bad", "components[0].type",
         "cannot be added"},
        {R"({"name": "Bad", "components": [{"type": "engine.Transform"}]})", "Root/Bad", "components[0].type",
         "transform"},
        {R"({"name": "Bad", "transform": {"position": [1, 2, 3]}})", "Root/Bad", "transform.position",
         "unknown transform key"},
        {R"({"name": "Bad", "transform": {"pivot": [0, 0]}})", "Root/Bad", "transform.pivot", "RectTransform"},
        {R"({"name": "Bad", "transform": {"localScale": "big"}})", "Root/Bad", "transform.localScale", "vector"},
        {R"({"name": "Bad", "transform": {"type": "Box"}})", "Root/Bad", "transform.type", "RectTransform"},
        {R"({"name": "Bad", "id": 1, "components": [{"type": "test.Probe", "id": 1}]})", "Root/Bad",
         "components[0].id", "already declared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badChild);
        // Opened before Parse, so one count takes in the faults found while parsing and those
        // found while building.
        LogCapture log;
        // The bad child comes first and "Keep" after it, so finding "Keep" complete shows that
        // loading went on past the fault.
        const std::string json = std::string(R"({"format": 1, "root": {"name": "Root", "children": [)") + c.badChild +
                                 R"(, {"name": "Keep", "components": [{"type": "test.Probe", "fields": {"count": 7}}]}]}})";
        auto t = Parse(json, "case.json");
        SceneObject* root = t->Instantiate();
        const auto errors = ErrorLines(log);
        // Exactly one line: a fault must neither go unreported nor set off further errors. The
        // assertion also guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        const std::string expected =
            std::string("template 'case.json', node '") + c.node + "', key '" + c.key + "'";
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];

        engine::Transform* keep = root->GetTransform()->Find("Keep");
        ASSERT_NE(keep, nullptr);
        ASSERT_NE(keep->GetComponent<Probe>(), nullptr);
        EXPECT_EQ(keep->GetComponent<Probe>()->count, 7);
        // Removes this case's objects at once, so they do not pile up from one case to the next.
        engine::DestroyNow(root);
    }
}

TEST_F(TemplateTest, UnknownFieldLeavesTheOtherFieldsOfItsComponent) {
    LogCapture log;
    // The unknown field is written ahead of the good ones, so the checks below fail if the
    // component's remaining fields are dropped after a fault.
    auto t = Parse(R"({"format": 1, "root": {"name": "R", "components": [
        {"type": "test.Probe", "fields": {"nope": 1, "count": 3, "label": "kept"}}]}})");
    auto* p = t->Instantiate()->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "kept");
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(TemplateTest, ReferencesResolveInsideEachInstance) {
    // Ids 1 and 11 are the two nodes, 2 and 3 the Probes on them. The references run forwards,
    // backwards and from a component to its own node, so they cannot all be resolved in the order
    // of reading.
    auto t = Parse(R"({"format": 1, "root": {"name": "R", "id": 1, "components": [
          {"type": "test.Probe", "id": 2, "fields": {"label": "first", "peer": {"ref": 3}, "target": {"ref": 11},
                                                    "anchor": {"ref": 11}, "camera": {"ref": 11},
                                                    "group": [{"ref": 1}, {"ref": 11}, null]}}],
        "children": [{"name": "Eye", "id": 11, "components": [
          {"type": "engine.Camera"},
          {"type": "test.Probe", "id": 3, "fields": {"label": "second", "peer": {"ref": 2}, "target": {"ref": 2}}}]}]}})");
    // Two instances of one template, to show that the ids are looked up separately for each.
    SceneObject* a = t->Instantiate();
    SceneObject* b = t->Instantiate();
    for (SceneObject* root : {a, b}) {
        SceneObject* eye = root->GetTransform()->Find("Eye")->GetSceneObject();
        auto* first = root->GetComponent<Probe>();
        auto* second = eye->GetComponent<Probe>();
        EXPECT_EQ(first->peer.Get(), second);  // forward reference to a later component
        EXPECT_EQ(second->peer.Get(), first);
        EXPECT_EQ(first->target.Get(), eye);
        EXPECT_EQ(first->anchor.Get(), eye->GetTransform());           // a node given for a transform field
        EXPECT_EQ(first->camera.Get(), eye->GetComponent<engine::Camera>());  // a node given for a component field
        EXPECT_EQ(second->target.Get(), root);                           // a component given for an object field
        ASSERT_EQ(first->group.size(), 3u);
        EXPECT_EQ(first->group[0].Get(), root);
        EXPECT_EQ(first->group[1].Get(), eye);
        // A null in a list keeps its place as a null reference, which is why the size above is 3
        // and not 2.
        EXPECT_TRUE(first->group[2].IsNull());
    }
    // The loop compares each instance with itself; this adds that the first one's reference does
    // not lead into the second.
    EXPECT_NE(a->GetComponent<Probe>()->peer.Get(), b->GetTransform()->Find("Eye")->GetComponent<Probe>());
}

TEST_F(TemplateTest, ReferencesReachAcrossSceneRoots) {
    // The first root refers to the second, which comes later in the list, so the ids must hold
    // across the whole file and not just inside one root.
    auto t = Parse(R"({"format": 1, "roots": [
        {"name": "A", "components": [{"type": "test.Probe", "fields": {"target": {"ref": 2}}}]},
        {"name": "B", "id": 2}]})");
    auto roots = t->InstantiateRoots();
    ASSERT_EQ(roots.size(), 2u);
    // Scene roots keep their written name, without the "(Clone)" that Instantiate adds.
    EXPECT_EQ(roots[0]->GetName(), "A");
    EXPECT_EQ(roots[0]->GetComponent<Probe>()->target.Get(), roots[1]);
    EXPECT_EQ(roots[1]->GetTransform()->GetParent(), nullptr);
    // Instantiate returns a single object, so calling it on a template with a list of roots is
    // misuse and gives a logic_error, not a TemplateError.
    EXPECT_THROW(t->Instantiate(), std::logic_error);
}

TEST_F(TemplateTest, AssetsResolveThroughTheResolverOrWarnOnce) {
    auto t = Parse(R"({"format": 1, "root": {"name": "R", "components": [
        {"type": "test.Probe", "fields": {"material": {"asset": "Assets/AssetsPackage/m.mat"}, "count": 1}}]}})",
                   "withAsset");
    {
        // This test has not set a resolver yet. The asset field then stays null, the other fields
        // are still filled in, and the log gets a warning and no error.
        LogCapture log;
        auto* p = t->Instantiate()->GetComponent<Probe>();
        EXPECT_TRUE(p->material.IsNull());
        EXPECT_EQ(p->count, 1);
        ASSERT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("template 'withAsset', node 'R', key 'test.Probe.material': asset "
                                 "'Assets/AssetsPackage/m.mat' is not loaded"));
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    // The test owns the material, and the resolver hands out a reference made from the raw
    // pointer, so this variable must stay alive until the last check.
    auto material = std::make_shared<engine::Material>(std::string("Custom/Unlit"));
    std::vector<std::string> asked;
    // The resolver is static but captures local variables by reference, so nothing may call it
    // once this test's scope has ended.
    engine::ObjectTemplate::SetAssetResolver([&](const std::string& path) {
        asked.push_back(path);
        return engine::Ref<engine::Object>(path == "Assets/AssetsPackage/m.mat" ? material.get() : nullptr);
    });
    LogCapture log;
    // The template was parsed before the resolver existed and still gets its material, so assets
    // are looked up at each instantiation and not while parsing.
    auto* p = t->Instantiate()->GetComponent<Probe>();
    EXPECT_EQ(p->material.Get(), material.get());
    EXPECT_EQ(asked, std::vector<std::string>{"Assets/AssetsPackage/m.mat"});
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(TemplateTest, OnCreateDepthFirstAfterTheTreeThenOnEnableOfActiveOnes) {
    // The labels number the Probes in document order, depth first. D is an inactive node and E an
    // active one whose Probe is disabled: the two ways to miss OnEnable.
    auto t = Parse(R"({"format": 1, "root": {"name": "A", "components": [
          {"type": "test.Probe", "fields": {"label": "1", "target": {"ref": 9}, "count": 5}},
          {"type": "test.Probe", "fields": {"label": "2"}}],
        "children": [
          {"name": "B", "components": [{"type": "test.Probe", "fields": {"label": "3"}}],
           "children": [{"name": "C", "id": 9, "components": [{"type": "test.Probe", "fields": {"label": "4"}}]}]},
          {"name": "D", "active": false, "components": [{"type": "test.Probe", "fields": {"label": "5"}}]},
          {"name": "E", "components": [{"type": "test.Probe", "fields": {"label": "6", "enabled": false}}]}]}})");
    SceneObject* root = t->Instantiate();
    // Each OnCreate comes before the first OnEnable. D and E are created like the others but
    // appear in no "enable" line. The root already has its "(Clone)" name when its callbacks run.
    const std::vector<std::string> expected = {
        "create A(Clone)/1", "create A(Clone)/2", "create B/3", "create C/4", "create D/5", "create E/6",
        "enable A(Clone)/1", "enable A(Clone)/2", "enable B/3", "enable C/4"};
    EXPECT_EQ(Calls(), expected);
    // When OnCreate ran the whole tree existed and every field was set.
    auto* first = root->GetComponent<Probe>();
    // C is a grandchild whose own OnCreate comes fourth, yet the first Probe could already reach
    // it through its reference.
    EXPECT_EQ(first->targetAtCreate, root->GetTransform()->Find("B/C")->GetSceneObject());
    EXPECT_EQ(first->countAtCreate, 5);
}

TEST_F(TemplateTest, InstantiateUnderAParentUsesTheWrittenPoseAsLocal) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    auto t = Parse(R"({"format": 1, "root": {"name": "Child", "transform": {"localPosition": [1, 0, 0]}}})");
    // The parent stands at x = 10 and the file says 1, so the child ends at x = 11 in the world.
    // Had the written pose been taken as the world position, the local x would be -9.
    SceneObject* child = t->Instantiate(parent->GetTransform());
    EXPECT_EQ(child->GetTransform()->GetParent(), parent->GetTransform());
    EXPECT_EQ(child->GetTransform()->GetLocalPosition(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(child->GetTransform()->GetPosition(), engine::Vector3(11, 0, 0));
}

// Pairs every object and component of two trees built alike.
void Pair(const SceneObject& a, const SceneObject& b, std::map<const engine::Object*, const engine::Object*>& map) {
    // Fills the map from original to copy by walking both trees in step, matching by position.
    // Names are not compared, since the copy's root may be named differently. A failed ASSERT
    // leaves only the current call, so the caller must check for fatal failures before using the
    // map.
    map[&a] = &b;
    const auto ca = a.GetAllComponents();
    const auto cb = b.GetAllComponents();
    // The sizes must agree first, because one index runs over both lists.
    ASSERT_EQ(ca.size(), cb.size()) << a.GetName();
    for (std::size_t i = 0; i < ca.size(); ++i) {
        // Types are compared by address, so both components must refer to the same type
        // description.
        ASSERT_EQ(&ca[i]->GetType(), &cb[i]->GetType());
        map[ca[i]] = cb[i];
    }
    const auto& ka = a.GetTransform()->GetChildren();
    const auto& kb = b.GetTransform()->GetChildren();
    ASSERT_EQ(ka.size(), kb.size()) << a.GetName();
    for (std::size_t i = 0; i < ka.size(); ++i) Pair(*ka[i]->GetSceneObject(), *kb[i]->GetSceneObject(), map);
}

// Equal, with references into the original mapped to their counterparts.
void ExpectCloned(const engine::FieldValue& original, const engine::FieldValue& clone,
                  const std::map<const engine::Object*, const engine::Object*>& map, const std::string& where) {
    using K = engine::FieldValue::Kind;
    // The kinds must agree first, since the branches below look only at the original's kind and
    // then read both values that way.
    ASSERT_EQ(original.GetKind(), clone.GetKind()) << where;
    if (original.GetKind() == K::List) {
        // Each element is checked by a recursive call with its index added to the place, so a
        // failure reads like "test.Probe.group[0]". References inside lists are mapped in the same
        // way as single ones.
        ASSERT_EQ(original.AsList().size(), clone.AsList().size()) << where;
        for (std::size_t i = 0; i < original.AsList().size(); ++i)
            ExpectCloned(original.AsList()[i], clone.AsList()[i], map, where + "[" + std::to_string(i) + "]");
    } else if (original.GetKind() == K::Object) {
        const engine::Object* o = original.AsObject().Get();
        auto it = map.find(o);
        // A target inside the original tree must have become its counterpart. One that is not in
        // the map, such as a shared material, must be the same object in the copy. Null is not in
        // the map either, so a null reference has to stay null.
        EXPECT_EQ(clone.AsObject().Get(), it == map.end() ? o : it->second) << where;
    } else {
        EXPECT_EQ(original, clone) << where;
    }
}

TEST_F(TemplateTest, CloneCopiesEveryFieldAndRetargetsInternalReferences) {
    auto shared = std::make_shared<engine::Material>(std::string("Custom/Unlit"));
    // Answers any path with the one material, which lies outside the tree and must therefore be
    // shared by the original and the copy.
    engine::ObjectTemplate::SetAssetResolver([&](const std::string&) { return engine::Ref<engine::Object>(shared.get()); });
    // The two Probes point at each other and the first also at the child node, once directly and
    // once in a list. A copy that kept the old pointers would lead back into the original tree.
    auto t = Parse(R"({"format": 1, "root": {"name": "R", "layer": 7, "components": [
          {"type": "test.Probe", "id": 2, "fields": {"count": 4, "speed": 0.5, "label": "x", "tint": [0, 1, 0, 1],
             "peer": {"ref": 3}, "target": {"ref": 11}, "group": [{"ref": 11}], "material": {"asset": "m"}}},
          {"type": "engine.Light", "fields": {"intensity": 2.5, "color": [1, 0.5, 0, 1], "shadowStrength": 0.25}}],
        "children": [{"name": "Eye", "id": 11, "components": [
          {"type": "engine.Camera", "fields": {"depth": 2, "orthographic": true, "cullingMask": 48}},
          {"type": "engine.AudioSource", "fields": {"pitch": 1.5, "volume": 0.5}},
          {"type": "test.Probe", "id": 3, "fields": {"peer": {"ref": 2}, "enabled": false}}]}]}})");
    SceneObject* original = t->Instantiate();
    // Copies the live object, not the template: the values come from the fields of the original's
    // components.
    SceneObject* clone = engine::Instantiate(*original);
    std::map<const engine::Object*, const engine::Object*> map;
    Pair(*original, *clone, map);
    // Stops here if Pair failed part-way, because the map would then be incomplete and the loop
    // below would report misleading differences.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(clone->GetLayer(), 7);
    std::size_t compared = 0;
    for (const auto& [a, b] : map) {
        // The map holds scene objects as well, and the cast skips those. The copy needs no check
        // of its own, as Pair has already matched its type.
        const auto* ca = dynamic_cast<const engine::Component*>(a);
        if (!ca) continue;
        const auto* cb = static_cast<const engine::Component*>(b);
        // The fields come from the type's own description, so a field registered later is compared
        // without a change to this test.
        for (const auto& f : ca->GetType().GetFields()) {
            ExpectCloned(f.get(*ca), f.get(*cb), map, std::string(ca->TypeName()) + "." + f.name);
            ++compared;
        }
    }
    // Guards against an empty pass: with no components or fields listed, the loop would compare
    // nothing and still succeed.
    EXPECT_GT(compared, 30u);
    // References leave the original tree only where they pointed outside it.
    EXPECT_EQ(clone->GetComponent<Probe>()->material.Get(), shared.get());
    // The peer sits on "Eye", whose parent must be the copy's root; a reference left on the
    // original would lead to the original's root.
    EXPECT_EQ(clone->GetComponent<Probe>()->peer->GetSceneObject()->GetTransform()->GetParent(), clone->GetTransform());
}

}  // namespace
}  // namespace templatetests
