/*
 * Checks scene objects as a whole: loading scenes, lookup, cloning, field access by name and
 * swapping a transform. The fixture registers the two test components and empties the shared
 * Recorder log before each test, while its Player holds the scenes in which objects are created.
 * Tests build a small hierarchy, act on it and then compare pointers, Refs or the exact callback
 * log. A Ref turns false once its object is destroyed, which is how the tests detect destruction
 * without touching a dead pointer.
 */
#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;
using scenetest::Lines;
using scenetest::Recorder;
using scenetest::TheLog;

namespace {

// A component with one field of each kind the registry converts, and references.
struct Linker : Behaviour {
    // The tests set values other than these defaults, so a field that wasn't copied or converted
    // shows up.
    float speed = 1.0f;
    int count = 0;
    std::string text;
    Vector3 offset;
    Color tint;
    std::vector<int> list;
    // Typed as a Transform, yet the registry also accepts a SceneObject for it and stores that
    // object's transform.
    Ref<Transform> target;
    // In the clone test this points outside the copied hierarchy, while target and recorder point
    // inside it.
    Ref<SceneObject> outside;
    Ref<Recorder> recorder;
};

// The strings are the keys that SetField and GetField take; a name not known to the type, such as
// "nothing", raises FieldError.
void RegisterLinker() {
    ComponentRegistry::Register<Linker>("test.Linker")
        .Inherits<Behaviour>()
        .Field("speed", &Linker::speed)
        .Field("count", &Linker::count)
        .Field("text", &Linker::text)
        .Field("offset", &Linker::offset)
        .Field("tint", &Linker::tint)
        .Field("list", &Linker::list)
        .Field("target", &Linker::target)
        .Field("outside", &Linker::outside)
        .Field("recorder", &Linker::recorder);
}

class SceneTest : public ::testing::Test {
protected:
    // Runs before every test in the same process, so registering the same type again under its own
    // name has to be allowed. The log is a static that outlives the fixture and would otherwise
    // carry over lines from the test before.
    void SetUp() override {
        scenetest::RegisterRecorder();
        RegisterLinker();
        TheLog().clear();
    }
    LogCapture log;
    Player player;
};

TEST_F(SceneTest, SceneLoadKeepsPersistentObjectsAndNotifies) {
    SceneObject* temp = SceneObject::Create("Temp");
    temp->AddComponent<Recorder>("temp");
    SceneObject* boot = SceneObject::Create("Boot");
    // Only the root is marked; Service has to survive as its child.
    DontDestroyOnLoad(boot);
    SceneObject* service = SceneObject::Create("Service");
    service->AddComponent<Recorder>("kept");
    service->GetTransform()->SetParent(boot->GetTransform());  // kept through its root
    Ref<SceneObject> tempRef = temp, serviceRef = service;
    Lines listener;
    player.AddSceneLoadedListener([&](const Scene& s) { listener.push_back("loaded " + s.GetName()); });
    // Called with the scene's name when a load requested by LoadScene is carried out; the objects
    // it creates fill the new scene.
    player.SetSceneLoader([](const std::string& name, Scene&) {
        SceneObject::Create("From " + name)->AddComponent<Recorder>("new");
    });
    // Lets the components start in a frame of their own, so the cleared log then holds only what
    // the loading frame adds.
    player.Step(0.0);
    TheLog().clear();

    player.LoadScene("Battle");
    EXPECT_TRUE(player.IsSceneLoadPending());
    EXPECT_TRUE(tempRef) << "the load takes effect at the end of the frame";
    player.Step(0.0);
    EXPECT_FALSE(tempRef);
    // Stops the test here if the Ref is dead, because it is dereferenced below.
    ASSERT_TRUE(serviceRef);
    EXPECT_EQ(player.GetActiveScene().GetName(), "Battle");
    // Reached through its root, the child now belongs to the persistent scene and not to Battle.
    EXPECT_EQ(serviceRef->GetScene(), &player.GetPersistentScene());
    EXPECT_NE(SceneObject::Find("From Battle"), nullptr);
    // The old object still gets its full last frame, then is disabled before it is destroyed.
    EXPECT_EQ(scenetest::Only(TheLog(), "temp."), (Lines{"temp.Update", "temp.LateUpdate", "temp.OnDisable",
                                                         "temp.OnDestroy"}));
    EXPECT_EQ(scenetest::Only(TheLog(), "kept.SceneLoaded"), (Lines{"kept.SceneLoaded(Battle)"}));
    EXPECT_EQ(listener, (Lines{"loaded Battle"}));

    // A builder that throws is logged; the scene stays as far as it was built.
    player.LoadSceneNow("Broken", [](Scene&) {
        SceneObject::Create("Half");
        throw std::runtime_error("template broke");
    });
    EXPECT_NE(SceneObject::Find("Half"), nullptr);
    EXPECT_EQ(SceneObject::Find("From Battle"), nullptr);
    EXPECT_EQ(log.Count(LogType::Exception, "template broke"), 1u);
}

TEST_F(SceneTest, FindingByPathNameTagAndType) {
    SceneObject* ui = SceneObject::Create("UIRoot");
    SceneObject* layer = SceneObject::Create("LuanchLayer");
    SceneObject* panel = SceneObject::Create("UILoading");
    layer->GetTransform()->SetParent(ui->GetTransform());
    panel->GetTransform()->SetParent(layer->GetTransform());
    panel->SetTag("Matcap");
    auto* rec = panel->AddComponent<Recorder>("p");
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->GetTransform()->SetParent(layer->GetTransform());
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("h");

    // A leading slash ties the path to a root object, so "/LuanchLayer" fails because that object
    // sits under UIRoot. Without the slash a path may begin at any depth. An empty segment, as in
    // "UIRoot//UILoading", matches nothing, and inactive objects are passed over.
    const struct {
        const char* query;
        SceneObject* expected;
    } cases[] = {
        {"UILoading", panel},
        {"UIRoot/LuanchLayer/UILoading", panel},
        {"LuanchLayer/UILoading", panel},
        {"/UIRoot/LuanchLayer", layer},
        {"/LuanchLayer", nullptr},
        {"UIRoot/LuanchLayer/Hidden", nullptr},  // inactive
        {"Hidden", nullptr},
        {"UIRoot//UILoading", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneObject::Find(c.query), c.expected) << c.query;

    // The path is relative to ui, so it starts with the child's name and not with UIRoot.
    EXPECT_EQ(ui->GetTransform()->Find("LuanchLayer/Hidden"), hidden->GetTransform()) << "inactive included";
    EXPECT_EQ(SceneObject::FindWithTag("Matcap"), panel);
    // These are ui and layer: panel has its own tag and hidden is inactive.
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Untagged").size(), 2u);
    EXPECT_EQ(SceneObject::FindObjectOfType<Recorder>(), rec);
    // The argument true brings in the Recorder on the inactive object, which the call above skips.
    EXPECT_EQ(SceneObject::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(ui->GetComponentInChildren<Recorder>(), rec);
    EXPECT_EQ(ui->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search begins at the object itself, not at its parent.
    EXPECT_EQ(panel->GetComponentInParent<Transform>(), panel->GetTransform());
    EXPECT_EQ(hidden->GetComponentInParent<Recorder>(), nullptr) << "inactive object skipped";
    EXPECT_EQ(panel->GetComponent("test.Recorder"), rec);
    EXPECT_EQ(panel->GetComponent("engine.Behaviour"), rec) << "by a base type's name";
    EXPECT_EQ(panel->GetComponent("no.Such"), nullptr);
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndPointsInternalReferencesIntoTheClone) {
    SceneObject* outside = SceneObject::Create("Outside");
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child");
    child->GetTransform()->SetParent(root->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 2, 3});
    child->SetLayer(5);
    auto* rec = child->AddComponent<Recorder>("c");
    // A disabled source shows that the enabled state is cloned too, before the callbacks run.
    rec->SetEnabled(false);
    auto* link = root->AddComponent<Linker>();
    link->speed = 2.5f;
    link->count = 7;
    link->text = "hi";
    link->offset = {4, 5, 6};
    link->tint = {0.5f, 0.25f, 1.0f, 0.75f};
    link->list = {1, 2, 3};
    link->target = child->GetTransform();
    link->outside = outside;
    link->recorder = rec;
    root->GetTransform()->SetPosition({10, 0, 0});
    // Removes the callbacks of the originals, so whatever is logged next comes from the clone.
    TheLog().clear();

    SceneObject* clone = Instantiate(*root);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "Root(Clone)");
    EXPECT_EQ(clone->GetTransform()->GetPosition(), Vector3(10, 0, 0));
    Transform* cloneChild = clone->GetTransform()->Find("Child");
    ASSERT_NE(cloneChild, nullptr);
    EXPECT_EQ(cloneChild->GetLocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(cloneChild->GetSceneObject()->GetLayer(), 5);
    auto* l = clone->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->speed, 2.5f);
    EXPECT_EQ(l->count, 7);
    EXPECT_EQ(l->text, "hi");
    EXPECT_EQ(l->offset, Vector3(4, 5, 6));
    EXPECT_EQ(l->tint, Color(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(l->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l->target.Get(), cloneChild) << "internal reference remapped";
    EXPECT_EQ(l->outside.Get(), outside) << "external reference kept";
    auto* cloneRec = cloneChild->GetSceneObject()->GetComponent<Recorder>();
    EXPECT_EQ(l->recorder.Get(), cloneRec);
    EXPECT_FALSE(cloneRec->IsEnabled());
    EXPECT_EQ(cloneRec->label, "c");
    // The label "c" in this line also shows that fields are copied before OnCreate runs; a
    // Recorder still at its defaults would have logged ".OnCreate".
    EXPECT_EQ(TheLog(), (Lines{"c.OnCreate"})) << "disabled: OnCreate, no OnEnable";

    // Cloning through a component copies its whole object, puts it under the given parent and
    // returns the copy's matching component.
    Recorder* viaComponent = Instantiate(*rec, root->GetTransform());
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_EQ(viaComponent->GetSceneObject()->GetName(), "Child(Clone)");
    EXPECT_EQ(viaComponent->GetTransform()->GetParent(), root->GetTransform());
    EXPECT_EQ(viaComponent->GetTransform()->GetLocalPosition(), Vector3(1, 2, 3));
}

TEST_F(SceneTest, RegistryFieldsConvertStrictly) {
    SceneObject* o = SceneObject::Create("O");
    auto* link = o->AddComponent<Linker>();
    const ComponentType* type = ComponentRegistry::Find("test.Linker");
    ASSERT_NE(type, nullptr);
    type->SetField(*link, "count", FieldValue(3.0));  // an integral number reads as an integer
    type->SetField(*link, "speed", FieldValue(2));
    type->SetField(*link, "tint", FieldValue(FieldValue::List{0.1, 0.2, 0.3}));  // rgb means opaque
    type->SetField(*link, "target", FieldValue(Ref<Object>(o)));                  // an object for a transform
    // Not registered by RegisterLinker, yet it can be set on a Linker like the fields that are.
    type->SetField(*link, "enabled", FieldValue(false));
    EXPECT_EQ(link->count, 3);
    EXPECT_EQ(link->speed, 2.0f);
    EXPECT_EQ(link->tint.a, 1.0f);
    EXPECT_EQ(link->target.Get(), o->GetTransform());
    EXPECT_FALSE(link->IsEnabled());
    // A vector reads back as a list of three doubles; the field was not set before, so this is its
    // default.
    EXPECT_EQ(type->GetField(*link, "offset"), (FieldValue(FieldValue::List{0.0, 0.0, 0.0})));

    // 2.5 has a fraction and 5e9 is beyond a 32-bit int, whose largest value is 2147483647. A
    // vector needs three numbers, so both a short list and one with a string inside are refused.
    const struct {
        const char* field;
        FieldValue value;
    } bad[] = {
        {"count", FieldValue(2.5)},
        {"count", FieldValue(5e9)},
        {"text", FieldValue(1)},
        {"offset", FieldValue(FieldValue::List{1.0})},
        {"offset", FieldValue(FieldValue::List{1.0, "x", 2.0})},
        {"recorder", FieldValue(Ref<Object>(o))},  // the object has no Recorder
        {"nothing", FieldValue(1)},
    };
    for (const auto& b : bad) EXPECT_THROW(type->SetField(*link, b.field, b.value), FieldError) << b.field;
    EXPECT_EQ(link->count, 3) << "a refused value changes nothing";
    // The name already belongs to Linker, and a second type may not take it over.
    EXPECT_THROW(ComponentRegistry::Register<Recorder>("test.Linker"), std::invalid_argument);
}

TEST_F(SceneTest, MakeRectTransformKeepsThePlaceInTheHierarchy) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* o = SceneObject::Create("O");
    SceneObject* kid = SceneObject::Create("K");
    o->GetTransform()->SetParent(parent->GetTransform());
    kid->GetTransform()->SetParent(o->GetTransform());
    o->GetTransform()->SetLocalPosition({3, 4, 5});
    // Held as a Ref because the call below destroys this transform; a raw pointer kept across it
    // would dangle.
    Ref<Transform> old = o->GetTransform();
    RectTransform* r = o->MakeRectTransform();
    EXPECT_FALSE(old);
    EXPECT_EQ(o->GetTransform(), r);
    EXPECT_EQ(r->GetParent(), parent->GetTransform());
    // Children are moved to the new transform, so their parent pointers stay valid.
    EXPECT_EQ(kid->GetTransform()->GetParent(), r);
    EXPECT_EQ(r->GetLocalPosition(), Vector3(3, 4, 5));
    EXPECT_EQ(o->GetComponent("engine.RectTransform"), r);
    // An object has one transform, so adding the type again returns the existing one.
    EXPECT_EQ(o->AddComponent("engine.RectTransform"), r);
}

}  // namespace
