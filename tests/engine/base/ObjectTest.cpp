#include "engine/base/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>

namespace {

struct Thing : engine::Object {};
struct Other : engine::Object {};

TEST(Ref, ReadsAsNoneOnceDestroyed) {
    auto thing = std::make_unique<Thing>();
    engine::Ref<Thing> a(thing.get());
    engine::Ref<Thing> b = a;
    engine::Ref<engine::Object> base = a;
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), thing.get());
    EXPECT_EQ(base.As<Thing>(), a);
    EXPECT_TRUE(base.As<Other>().IsNull());
    EXPECT_NE(thing->GetInstanceID(), Thing().GetInstanceID());

    // Marked destroyed: the memory lives on for its owner, every handle reads as none.
    thing->MarkDestroyed();
    EXPECT_TRUE(thing->IsDestroyed());
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_TRUE(base == nullptr);
    EXPECT_TRUE(base.As<Thing>().IsNull());
    // Identity survives, so destroyed handles can still be found in sets.
    EXPECT_EQ(a, b);
    std::unordered_set<engine::Ref<Thing>> set{a};
    EXPECT_EQ(set.count(b), 1u);

    auto freed = std::make_unique<Thing>();
    engine::Ref<Thing> dangling(freed.get());
    freed.reset();
    EXPECT_TRUE(engine::IsNull(dangling));
    EXPECT_EQ(dangling.operator->(), nullptr);
    EXPECT_FALSE(dangling == a);
}

}  // namespace
