/*
 * Checks the pooled containers, the caches beside them and the clean-up they share. Pools and
 * shared caches are static, so what one test leaves behind is visible to the next; tests therefore
 * drain a pool, clean up first, compare with an earlier count or use an item type of their own.
 * Reuse is proved by comparing pointers and pool counts. The last tests run Helper::Cleanup while
 * other threads use the pools, and then let scene loads trigger it: caches end up empty, while
 * objects in an ObjPool stay.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <thread>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/utility/BetterDelegate.h"
#include "client/core/utility/BetterLinkedList.h"
#include "client/core/utility/BetterStringBuilder.h"
#include "client/core/utility/CustomDataStructHelper.h"
#include "client/core/utility/MemoryLeakDetecter.h"
#include "client/core/utility/ObjPool.h"
#include "client/core/utility/ValueObject.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

using namespace CustomDataStruct;

namespace {

TEST(HandleTypeFullName, DropsAssemblyParts) {
    const std::pair<const char*, const char*> cases[] = {
        {"Game.Item", "Game.Item"},
        {"Game.Item, Assembly-Main", "Game.Item"},
        {"Game.VersionInfo", ""},
        {"System.Int32, mscorlib", "System.Int32"},
        {"Game.Pool[[Game.Item, Assembly-Main, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]], "
         "Assembly-Main, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null",
         "Game.Pool[[Game.Item]]"},
        {"", ""},
    };
    // The nested name is cut in two places, inside the brackets and after them, which leaves
    // Game.Pool[[Game.Item]].
    for (const auto& [in, out] : cases) EXPECT_EQ(Helper::HandleTypeFullName(in), out) << in;
}

// A type of its own gives the test a pool that no other test here touches.
struct PoolItem {
    int value = 0;
};

TEST(ObjPool, HandsOutOldestFirstAndCapsWhatItKeeps) {
    while (ObjPool<PoolItem>::PooledCount() > 0) ObjPool<PoolItem>::Get();
    // The drained pool has nothing to hand out, so both objects are newly made and must differ.
    const auto a = ObjPool<PoolItem>::Get();
    const auto b = ObjPool<PoolItem>::Get();
    EXPECT_NE(a, b);
    ObjPool<PoolItem>::Release(a);
    ObjPool<PoolItem>::Release(b);
    // A null release is ignored: the count below is 2, not 3.
    ObjPool<PoolItem>::Release(nullptr);
    EXPECT_EQ(ObjPool<PoolItem>::PooledCount(), 2u);
    // The object released first comes back first, so the pool works as a queue and not as a stack.
    EXPECT_EQ(ObjPool<PoolItem>::Get(), a);
    EXPECT_EQ(ObjPool<PoolItem>::Get(), b);

    // The two calls above emptied the pool, so this releases exactly one object more than it
    // keeps, and the surplus one is dropped.
    for (std::size_t i = 0; i < ObjPool<PoolItem>::MaxPooled + 1; ++i)
        ObjPool<PoolItem>::Release(std::make_shared<PoolItem>());
    EXPECT_EQ(ObjPool<PoolItem>::PooledCount(), ObjPool<PoolItem>::MaxPooled);
}

struct ListedItem {};

TEST(ObjPool, CleanupUnlistsPoolsButKeepsTheirObjects) {
    const std::size_t before = ObjPool<ListedItem>::PooledCount();
    ObjPool<ListedItem>::Release(std::make_shared<ListedItem>());
    // Empties only the list of known pools. The pool itself goes on working and still counts the
    // object released above.
    ObjPoolBase::Cleanup();
    EXPECT_EQ(ObjPoolBase::InstanceCount(), 0u);
    EXPECT_EQ(ObjPool<ListedItem>::PooledCount(), before + 1);
}

std::vector<int> Values(const BetterLinkedList<int>& list) {
    std::vector<int> out;
    for (const auto& node : list) out.push_back(node.Value);
    return out;
}

// Walks backwards from the last node, so both link directions are checked.
std::vector<int> ValuesBackwards(const BetterLinkedList<int>& list) {
    std::vector<int> out;
    // Inserting at the front undoes the backward walk, so the result can be compared directly with
    // Values. A wrong Previous link makes the two differ.
    for (auto n = list.GetLast(); n; n = n->Previous()) out.insert(out.begin(), n->Value);
    return out;
}

TEST(BetterLinkedList, KeepsOrderThroughEveryInsertAndRemove) {
    BetterLinkedList<int> list;
    const auto two = list.AddLast(2);
    list.AddFirst(1);
    const auto four = list.AddLast(4);
    list.AddBefore(four, 3);
    list.AddAfter(four, 5);
    // Adds a second 2 right after the first, which gives Find and FindLast different nodes to
    // return.
    list.AddAfter(two, 2);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 2, 3, 4, 5}));
    EXPECT_EQ(ValuesBackwards(list), Values(list));
    EXPECT_EQ(list.GetCount(), 6);
    // Nodes are compared rather than values, since equal values could not tell the two apart.
    EXPECT_EQ(list.Find(2), two);
    EXPECT_EQ(list.FindLast(2), two->Next());
    EXPECT_TRUE(list.Contains(5));
    EXPECT_FALSE(list.Contains(7));
    EXPECT_EQ(list.Find(7), nullptr);

    // Removing by value takes the first match only. The list goes from 1,2,2,3,4,5 to 1,2,3,4,5,
    // then loses its first and last items to become 2,3,4, and removing the node four leaves 2,3.
    EXPECT_TRUE(list.Remove(2));
    EXPECT_FALSE(list.Remove(7));
    list.RemoveFirst();
    list.RemoveLast();
    list.Remove(four);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(ValuesBackwards(list), Values(list));

    std::vector<int> array(4, 0);
    // Copies two values from index 0 and leaves the rest of the array alone. A target that is too
    // small is not grown; the call throws.
    list.CopyTo(array, 0);
    EXPECT_EQ(array, (std::vector<int>{2, 3, 0, 0}));
    std::vector<int> small(1, 0);
    EXPECT_THROW(list.CopyTo(small, 0), std::out_of_range);

    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(BetterLinkedList, RemovedNodesGoBackToThePoolReset) {
    using Pool = BetterLinkedList<int>::Pool;
    BetterLinkedList<int> list;
    const auto node = list.AddLast(7);
    list.AddLast(8);
    // The node pool is shared by every list of int, so the test looks at the change and not at a
    // fixed number.
    const std::size_t before = Pool::PooledCount();
    list.Remove(node);
    EXPECT_EQ(Pool::PooledCount(), before + 1);
    // A removed node must forget its list, because a list turns away nodes that still belong to
    // another one.
    EXPECT_EQ(node->List(), nullptr);

    // The pool hands back its oldest node first; drain all but ours to reuse it.
    while (Pool::PooledCount() > 1) Pool::Get();
    // The drain leaves just the node released last, so this add has to take it and replace both
    // its list and its old value 7.
    const auto reused = list.AddLast(9);
    EXPECT_EQ(reused, node);
    EXPECT_EQ(reused->List(), &list);
    EXPECT_EQ(reused->Value, 9);
    EXPECT_EQ(Values(list), (std::vector<int>{8, 9}));

    const std::size_t beforeClear = Pool::PooledCount();
    list.Clear();
    // The add above took the last pooled node, so the count goes from 0 to 2 as the nodes holding
    // 8 and 9 return.
    EXPECT_EQ(Pool::PooledCount(), beforeClear + 2);
}

TEST(BetterLinkedList, MisuseThrows) {
    BetterLinkedList<int> a;
    BetterLinkedList<int> b;
    const auto inA = a.AddLast(1);
    // A node belongs to one list at a time. Another list refuses to remove it, to add it or to use
    // it as the place for an insert.
    EXPECT_THROW(b.Remove(inA), std::invalid_argument);
    EXPECT_THROW(b.AddLast(inA), std::invalid_argument);
    EXPECT_THROW(b.AddBefore(inA, 2), std::invalid_argument);
    EXPECT_THROW(a.AddFirst(BetterLinkedList<int>::NodePtr()), std::invalid_argument);
    // An empty list has nothing to remove and throws instead of ignoring the call, so callers need
    // to check the count first.
    EXPECT_THROW(b.RemoveFirst(), std::logic_error);
    EXPECT_THROW(b.RemoveLast(), std::logic_error);
    // The refused calls leave the owning list as it was.
    EXPECT_EQ(Values(a), (std::vector<int>{1}));
}

TEST(BetterLinkedList, LongListsClearWithoutDeepRecursion) {
    BetterLinkedList<int> list;
    for (int i = 0; i < 200000; ++i) list.AddLast(i);
    EXPECT_EQ(list.GetCount(), 200000);
    // Dropping a chain of owning pointers from its head can nest one destructor call per node.
    // With 200000 nodes that would exhaust the stack, so the nodes have to be let go one by one.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(BetterDelegate, WrappersCallWithBoundArgumentsAndArePooled) {
    std::string seen;
    const std::function<void(int, std::string)> fn = [&](int n, std::string s) { seen += std::to_string(n) + s; };
    auto w = BetterDelegate::GetAction<int, std::string>(fn, 3, "x");
    // The arguments were bound by GetAction, so Invoke takes none: 3 and "x" give "3x".
    w->Invoke();
    EXPECT_EQ(seen, "3x");

    // The test keeps its own pointer to the released wrapper, which lets it look at the cleared
    // action and recognise the wrapper when it comes back. The count can be exactly 1 because no
    // other test here uses this signature.
    BetterDelegate::Release(w);
    EXPECT_EQ((BetterDelegate::PooledCount<int, std::string>()), 1u);
    EXPECT_FALSE(w->action) << "a pooled wrapper keeps no callback";
    const auto again = BetterDelegate::GetAction<int, std::string>(fn, 4, "y");
    EXPECT_EQ(again, w);
    again->Invoke();
    EXPECT_EQ(seen, "3x4y");

    // The only pooled wrapper was taken out above, so the pool fills from empty and the last five
    // are dropped.
    for (std::size_t i = 0; i < BetterDelegate::MaxPooled + 5; ++i)
        BetterDelegate::Release(std::make_shared<DelegateAction<int, std::string>>());
    EXPECT_EQ((BetterDelegate::PooledCount<int, std::string>()), BetterDelegate::MaxPooled);
    BetterDelegate::Cleanup();
    EXPECT_EQ((BetterDelegate::PooledCount<int, std::string>()), 0u);
    // A kind used again after a clean-up is cleaned again.
    BetterDelegate::Release(std::make_shared<DelegateAction<int, std::string>>());
    BetterDelegate::Cleanup();
    EXPECT_EQ((BetterDelegate::PooledCount<int, std::string>()), 0u);
}

TEST(BetterDelegate, LooseArgumentsMustFitTheSignature) {
    int sum = 0;
    const std::function<void(int, int)> add = [&](int a, int b) { sum = a + b; };
    const std::any good[] = {2, 5};
    // The loose arguments are checked here and not in Invoke. A mismatch returns null, so a caller
    // with unchecked arguments has to test the result before invoking it.
    BetterDelegate::GetAction<int, int>(add, good)->Invoke();
    EXPECT_EQ(sum, 7);

    const std::any wrongType[] = {2, std::string("5")};
    const std::any wrongCount[] = {2};
    for (std::span<const std::any> args : {std::span<const std::any>(wrongType), std::span<const std::any>(wrongCount)}) {
        // A new capture for each pass keeps the entries of the first mismatch out of the second
        // count.
        engine::LogCapture log;
        EXPECT_EQ((BetterDelegate::GetAction<int, int>(add, args)), nullptr);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_NE(entries[0].condition.find(" signature not match!"), std::string::npos);
        EXPECT_NE(entries[1].condition.find(" params are : int"), std::string::npos) << entries[1].condition;
    }
}

TEST(BetterStringBuilder, EditsLikeAStandardBuilder) {
    BetterStringBuilder sb;
    sb.Append("abc").Append('d').Append(5).Append(2.5).Append(true).AppendLine().AppendFormat("{0}-{1}", 1, "x");
    EXPECT_EQ(sb.ToString(), "abcd52.5True\n1-x");
    sb.Clear().Append("hello world");
    // Step by step: "hello, world", then "hell0, w0rld", then "ell0, w0rld", then upper case. Each
    // edit changes the builder in place and returns it, so calls can be chained.
    sb.Insert(5, ",").Replace("o", "0").Remove(0, 1).ToUpper();
    EXPECT_EQ(sb.ToString(), "ELL0, W0RLD");
    EXPECT_TRUE(sb.Equals("ELL0, W0RLD"));
    // Only the sign matters: the text starts with E, which sorts before F and after A.
    EXPECT_LT(sb.CompareTo("F"), 0);
    EXPECT_GT(sb.CompareTo("A"), 0);
    EXPECT_EQ(sb.ToLower().ToString(), "ell0, w0rld");
    EXPECT_THROW(sb.Insert(100, "x"), std::out_of_range);
    EXPECT_THROW(sb.Remove(3, 100), std::out_of_range);
    EXPECT_THROW(sb.Replace("", "x"), std::invalid_argument);
    // The three failed edits above left the text untouched at 11 characters.
    EXPECT_EQ(sb.Length(), 11);
}

TEST(BetterStringBuilder, CachesBuiltStringsLocallyAndSharedByType) {
    // The shared cache is static, so it is emptied before the test relies on what is in it.
    BetterStringBuilder::Cleanup();
    using Type = BetterStringBuilderBufferType;
    BetterStringBuilder local(Type::LocalOnly);
    BetterStringBuilder global(Type::GlobalOnly);
    BetterStringBuilder reader(Type::Both);
    BetterStringBuilder loner(Type::None);

    local.SaveToBuffer("only-mine");
    global.SaveToBuffer("shared");
    // The lookup uses the builder's current text as its key, so the text has to be appended first.
    reader.Append("only-mine");
    // The reader may use both caches, but this string sits in the local buffer of another builder.
    EXPECT_EQ(reader.TryGetFromBuffer(), nullptr);
    reader.Clear().Append("shared");
    const auto hit = reader.TryGetFromBuffer();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(*hit, "shared");
    loner.Append("shared");
    // The string is in the shared cache, yet a builder of type None does not look there.
    EXPECT_EQ(loner.TryGetFromBuffer(), nullptr);
    // SaveToBuffer did not touch the builder's own text, so this append makes it exactly the saved
    // string.
    local.Append("only-mine");
    EXPECT_EQ(*local.TryGetFromBuffer(), "only-mine");

    // Every number is a new string, so both buffers are pushed to their limit and stay there. A
    // GlobalOnly builder fills a local buffer too.
    for (int i = 0; i < 1005; ++i) global.SaveToBuffer(std::to_string(i));
    EXPECT_EQ(global.LocalBufferCount(), BetterStringBuilder::MaxBuffered);
    EXPECT_EQ(BetterStringBuilder::GlobalBufferCount(), BetterStringBuilder::MaxBuffered);
    BetterStringBuilder::Cleanup();
    EXPECT_EQ(BetterStringBuilder::GlobalBufferCount(), 0u);
    // The reader still holds "shared", which was a hit before. The miss now shows that the earlier
    // answer came from the shared cache.
    EXPECT_EQ(reader.TryGetFromBuffer(), nullptr);
}

TEST(ValueObject, BoxesPrimitivesFromAPool) {
    ValueObject::Cleanup();
    auto box = ValueObject::Get(42);
    EXPECT_EQ(box->GetValue<int>(), 42);
    // A box knows the exact type it holds: reading an int as a double throws instead of
    // converting.
    EXPECT_THROW(box->GetValue<double>(), std::logic_error);
    ValueObject::Release(box);
    EXPECT_EQ(ValueObject::PooledCount(), 1u);
    const auto again = ValueObject::Get(1.5);
    // One pool serves all boxed types, so the box that held an int returns with a double.
    EXPECT_EQ(again, box);
    EXPECT_EQ(again->GetValue<double>(), 1.5);

    // Here the type is found at run time from the std::any. A type that cannot be boxed, such as
    // the string below, gives null and one log entry.
    EXPECT_EQ(ValueObject::Get(std::any(std::uint16_t{7}))->GetValue<std::uint16_t>(), 7);
    engine::LogCapture log;
    EXPECT_EQ(ValueObject::Get(std::any(std::string("x"))), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].condition.rfind("Unknow type <", 0), 0u) << log.Entries()[0].condition;

    // Leaves a box in the pool, so that the count of 0 after the clean-up proves something.
    ValueObject::Release(ValueObject::Get('c'));
    ValueObject::Cleanup();
    EXPECT_EQ(ValueObject::PooledCount(), 0u);
}

TEST(MemoryLeakDetecter, ReportsCountsThatStayHighForThePendingTime) {
    std::int64_t now = 0;
    auto d = MemoryLeakDetecter::Add("Game.Item, Assembly-Main", 10, 5, 1000);
    // With its own clock the test moves time by hand and can stand just before and exactly on the
    // deadline.
    d->SetClock([&] { return now; });
    EXPECT_EQ(d->MODULE_NAME, "Game.Item");
    engine::LogCapture log;

    // Both counts equal their limits, which is already enough to start a watch; they need not
    // exceed them.
    d->SetInUsingCount(10);
    d->SetPoolCount(5);
    d->DetectMemoryLeaks();  // watches start
    // The wait runs from the first check that saw the high counts, at 0. A check at 999 is one
    // short of the 1000 given above, and at 1000 both warnings appear.
    now = 999;
    d->DetectMemoryLeaks();
    EXPECT_EQ(log.Entries().size(), 0u);
    now = 1000;
    d->DetectMemoryLeaks();
    ASSERT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_EQ(log.Entries()[0].condition, "[Game.Item]inUsingCount = <10>, USING_LIMIT = <10>");
    EXPECT_EQ(log.Entries()[1].condition, "[Game.Item]poolCount = <5>, POOL_LIMIT = <5>");

    // A dip below the limit restarts the wait; the pool warning never comes twice.
    log.Clear();
    d->SetInUsingCount(9);
    now = 5000;
    // This check sees 9, below the limit of 10, and ends the old watch. The next one sees 11 at
    // the same clock value and starts a new watch at 5000, so 5999 stays silent and 6000 reports.
    d->DetectMemoryLeaks();
    d->SetInUsingCount(11);
    d->DetectMemoryLeaks();
    now = 5999;
    d->DetectMemoryLeaks();
    EXPECT_EQ(log.Entries().size(), 0u);
    now = 6000;
    d->DetectMemoryLeaks();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].condition, "[Game.Item]inUsingCount = <11>, USING_LIMIT = <10>");
    EXPECT_EQ(d->ToLogString(), "poolCount = <5>, inUsingCount = <11> <<===[Game.Item]");

    // Sets the counts of a living detecter to zero but keeps it registered.
    MemoryLeakDetecter::Cleanup();
    EXPECT_EQ(d->InUsingCount(), 0);
    EXPECT_EQ(d->PoolCount(), 0);
    const std::size_t registered = MemoryLeakDetecter::RegisteredCount();
    // The registry does not keep a detecter alive. Once its owner lets go, the next Cleanup drops
    // the entry, and the number falls by one.
    d.reset();
    MemoryLeakDetecter::Cleanup();
    EXPECT_EQ(MemoryLeakDetecter::RegisteredCount(), registered - 1);
}

struct CleanedItem {};

TEST(Helper, CleanupEmptiesTheCachesButNotThePooledObjects) {
    // Something goes into every cache first, otherwise the zero counts below would prove nothing.
    BetterDelegate::Release(std::make_shared<DelegateAction<>>());
    // The builder is a temporary and is gone after this line; the string outlives it in the shared
    // cache.
    BetterStringBuilder(BetterStringBuilderBufferType::Both).SaveToBuffer("s");
    ValueObject::Release(ValueObject::Get(1));
    ObjPool<CleanedItem>::Release(ObjPool<CleanedItem>::Get());

    const std::size_t pooled = ObjPool<CleanedItem>::PooledCount();
    Helper::Cleanup();
    EXPECT_EQ(BetterDelegate::PooledCount<>(), 0u);
    EXPECT_EQ(BetterStringBuilder::GlobalBufferCount(), 0u);
    EXPECT_EQ(ValueObject::PooledCount(), 0u);
    EXPECT_EQ(ObjPoolBase::InstanceCount(), 0u);
    EXPECT_EQ(ObjPool<CleanedItem>::PooledCount(), pooled);
}

struct SharedItem {
    // A plain int without a lock: counting is sound only while the pool never gives one object to
    // two threads at once.
    int uses = 0;
};

TEST(PooledContainers, PoolsStaySoundUnderConcurrentUseAndCleanup) {
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < Rounds; ++i) {
                // Each worker holds at most one item at a time, so four threads never need more
                // than four. The bound checked at the end rests on this.
                auto item = ObjPool<SharedItem>::Get();
                ++item->uses;
                // Moving gives up the worker's own pointer, so it keeps no hold on an object that
                // another thread may take next.
                ObjPool<SharedItem>::Release(std::move(item));
                BetterDelegate::Release(BetterDelegate::GetAction<int>([](int) {}, i));
                ValueObject::Release(ValueObject::Get(i));
                BetterStringBuilder(BetterStringBuilderBufferType::GlobalOnly).SaveToBuffer("x");
            }
            ++finished;
        });
    }
    // Runs on the main thread while the workers are busy, so clearing overlaps with getting and
    // releasing.
    for (int i = 0; i < 200; ++i) Helper::Cleanup();
    // The counts below are read only after every worker has stopped. A std::thread destroyed
    // without being joined would also end the program.
    for (auto& w : workers) w.join();
    EXPECT_EQ(finished.load(), Threads);
    // A pooled object is only ever held by one thread at a time, and the caps hold.
    EXPECT_LE(ObjPool<SharedItem>::PooledCount(), static_cast<std::size_t>(Threads));
    EXPECT_LE(BetterDelegate::PooledCount<int>(), BetterDelegate::MaxPooled);
    EXPECT_LE(BetterStringBuilder::GlobalBufferCount(), BetterStringBuilder::MaxBuffered);
}

struct SceneItem {};

// Has to put an entry into everything that CachesEmpty looks at. A cache left out here could pass
// as cleaned without ever having been filled.
void FillCaches() {
    BetterDelegate::Release(std::make_shared<DelegateAction<int>>());
    BetterStringBuilder(BetterStringBuilderBufferType::GlobalOnly).SaveToBuffer("s");
    ValueObject::Release(ValueObject::Get(2.0f));
    ObjPool<SceneItem>::Release(ObjPool<SceneItem>::Get());
}

bool CachesEmpty() {
    // Object pools are judged by the number of listed pools and not by their objects, because a
    // clean-up leaves the objects in place.
    return BetterDelegate::PooledCount<int>() == 0 && BetterStringBuilder::GlobalBufferCount() == 0 &&
           ValueObject::PooledCount() == 0 && ObjPoolBase::InstanceCount() == 0;
}

TEST(CustomDataStructHelper, CleansThePoolsAfterEverySceneLoad) {
    engine::Player player;
    Helper::Startup();
    // A second start must not add a second helper; the search below finds exactly one.
    Helper::Startup();
    const engine::Ref<CustomDataStructHelper> helper = CustomDataStructHelper::Instance();
    ASSERT_FALSE(helper.IsNull());
    EXPECT_EQ(engine::SceneObject::FindObjectsOfType<CustomDataStructHelper>().size(), 1u);

    FillCaches();
    player.Step(0.02);
    EXPECT_FALSE(CachesEmpty()) << "only a scene load cleans";
    const std::size_t pooled = ObjPool<SceneItem>::PooledCount();
    // Loads within the call, so the caches can be checked at once. LoadScene further down needs a
    // frame before its effect is seen.
    player.LoadSceneNow("Next", [](engine::Scene&) {});
    EXPECT_TRUE(CachesEmpty());
    EXPECT_EQ(ObjPool<SceneItem>::PooledCount(), pooled) << "pooled objects stay";

    // The first load emptied the caches, so they are filled again to give the second one something
    // to clean.
    FillCaches();
    player.LoadScene("Third", [](engine::Scene&) {});
    player.Step(0.02);
    EXPECT_TRUE(CachesEmpty());
    EXPECT_EQ(CustomDataStructHelper::Instance(), helper.Get()) << "kept across loads";
}

}  // namespace
