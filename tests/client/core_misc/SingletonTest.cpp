#include <gtest/gtest.h>

#include <memory>

#include "client/core/utility/ComponentSingleton.h"
#include "client/core/utility/Singleton.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

struct Counts {
    int inits = 0;
    int disposes = 0;
};

class ServiceA : public ComponentSingleton<ServiceA> {
public:
    static constexpr const char* ClassName = "ServiceA";
    static inline Counts counts;
    void Init() override { ++counts.inits; }
    void Dispose() override {
        ++counts.disposes;
        ComponentSingleton<ServiceA>::Dispose();
    }
};

class ServiceB : public ComponentSingleton<ServiceB> {
public:
    static constexpr const char* ClassName = "ServiceB";
};

// Replaces the creation step: only keeps its object, so the instance comes from Instance() alone.
class OwnCreation : public ComponentSingleton<OwnCreation> {
public:
    static constexpr const char* ClassName = "OwnCreation";
    static inline int inits = 0;
    void Init() override { ++inits; }
    void OnCreate() override { engine::DontDestroyOnLoad(GetSceneObject()); }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        player.LoadSceneNow("Test", [](engine::Scene&) {});
        ServiceA::counts = {};
        OwnCreation::inits = 0;
    }
    static engine::SceneObject* Boot() { return engine::SceneObject::Find("/Boot"); }
    engine::Player player;
};

TEST_F(SingletonTest, FirstAccessBuildsTheKeptBootTree) {
    ServiceA* a = ServiceA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ServiceA::counts.inits, 1);
    EXPECT_EQ(a->GetSceneObject()->GetName(), "ServiceA");
    engine::SceneObject* boot = Boot();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(a->GetTransform()->GetParent(), boot->GetTransform());
    EXPECT_TRUE(boot->GetScene()->IsPersistent());
    EXPECT_EQ(ServiceA::Instance(), a);

    // A second singleton class hangs under the same root; both survive a scene load.
    ServiceB* b = ServiceB::Instance();
    EXPECT_EQ(b->GetTransform()->GetParent(), boot->GetTransform());
    EXPECT_EQ(boot->GetTransform()->GetChildCount(), 2);
    player.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_EQ(ServiceA::Instance(), a);
    EXPECT_EQ(ServiceB::Instance(), b);
    EXPECT_EQ(Boot(), boot);
    EXPECT_EQ(ServiceA::counts.inits, 1);
}

TEST_F(SingletonTest, AnInstanceAlreadyInTheSceneIsReturnedWhereItLies) {
    engine::SceneObject* placed = engine::SceneObject::Create("Placed");
    auto* own = placed->AddComponent<OwnCreation>();
    const std::size_t objects = player.GetObjectCount();
    EXPECT_EQ(OwnCreation::Instance(), own);
    EXPECT_EQ(player.GetObjectCount(), objects);
    EXPECT_EQ(own->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(Boot(), nullptr);
    EXPECT_EQ(OwnCreation::inits, 0);  // its own creation step never calls Init
}

TEST_F(SingletonTest, ADuplicateStaysInertAndItsDestroySelfLeavesTheInstance) {
    ServiceA* a = ServiceA::Instance();
    engine::SceneObject* other = engine::SceneObject::Create("FromScene");
    auto* duplicate = other->AddComponent<ServiceA>();
    EXPECT_EQ(ServiceA::counts.inits, 1);
    EXPECT_EQ(ServiceA::Instance(), a);

    engine::Ref<ServiceA> dup = duplicate;
    duplicate->DestroySelf();
    EXPECT_EQ(ServiceA::counts.disposes, 1);
    player.Step(0.02);
    EXPECT_TRUE(dup.IsNull());
    EXPECT_EQ(ServiceA::Instance(), a);
    EXPECT_EQ(ServiceA::counts.inits, 1);
}

TEST_F(SingletonTest, DestroySelfFreesTheSlotForAFreshInstanceInTheSameFrame) {
    engine::Ref<ServiceA> first = ServiceA::Instance();
    first->DestroySelf();
    EXPECT_EQ(ServiceA::counts.disposes, 1);
    engine::Ref<ServiceA> second = ServiceA::Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(ServiceA::counts.inits, 2);
    player.Step(0.02);
    EXPECT_TRUE(first.IsNull());
    ASSERT_FALSE(second.IsNull());
    EXPECT_EQ(second->GetTransform()->GetParent(), Boot()->GetTransform());
    EXPECT_EQ(ServiceA::counts.disposes, 1);
}

class Plain : public Singleton<Plain> {
public:
    static inline int inits = 0;
    void Init() override { ++inits; }
    void Dispose() override {}
};

TEST(PlainSingleton, ReleaseMakesTheNextAccessCreateAgain) {
    Plain::Release();
    Plain::inits = 0;
    const std::shared_ptr<Plain> first = Plain::instance();
    EXPECT_EQ(Plain::instance(), first);
    EXPECT_EQ(Plain::inits, 1);
    Plain::Release();
    const std::shared_ptr<Plain> second = Plain::instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(Plain::inits, 2);
    Plain::Release();
}

}  // namespace
