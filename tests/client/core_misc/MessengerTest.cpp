#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/messenger/MessageName.h"
#include "client/core/messenger/Messenger.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

namespace {

using velko::Messenger;

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { Messenger::Clear(); }
    void TearDown() override { Messenger::Clear(); }
    std::vector<std::string> calls;
};

TEST_F(MessengerTest, ListenersRunInOrderAndAFailingOneStopsTheRest) {
    Callback<> first([&] { calls.push_back("first"); });
    Callback<> second([&] { calls.push_back("second"); });
    Messenger::AddListener("Tick", first);
    Messenger::AddListener("Tick", second);
    Messenger::Broadcast("Tick");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    Callback<> thrower([&] {
        calls.push_back("thrower");
        throw std::runtime_error("listener failed");
    });
    Messenger::AddListener("Boom", thrower);
    Messenger::AddListener("Boom", second);
    EXPECT_THROW(Messenger::Broadcast("Boom"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"thrower"}));
}

TEST_F(MessengerTest, PayloadsReachTypedListeners) {
    std::string seen;
    Callback<int, std::string, double> listener(
        [&](int n, std::string s, double d) { seen = std::to_string(n) + s + std::to_string(d); });
    Messenger::AddListener("Three", listener);
    Messenger::Broadcast<int, std::string, double>("Three", 7, "x", 0.5);
    EXPECT_EQ(seen, "7x0.500000");
    Messenger::Broadcast("Absent");  // an unknown name does nothing
}

TEST_F(MessengerTest, RemovingTakesTheLastOccurrenceAndDropsEmptyNames) {
    Callback<> a([&] { calls.push_back("a"); });
    Callback<> b([&] { calls.push_back("b"); });
    Messenger::AddListener("E", a);
    Messenger::AddListener("E", b);
    Messenger::AddListener("E", a);
    Messenger::RemoveListener("E", a);
    Messenger::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    Messenger::RemoveListener("E", a);
    Messenger::RemoveListener("E", b);
    EXPECT_FALSE(Messenger::ContainsEvent("E"));
    calls.clear();
    Messenger::Broadcast("E");
    EXPECT_TRUE(calls.empty());

    // A handler of another signature is not part of the entry: nothing changes, nothing is thrown.
    Messenger::AddListener("F", a);
    Messenger::RemoveListener("F", Callback<int>([](int) {}));
    EXPECT_EQ(Messenger::ListenerCount("F"), 1u);
    Messenger::RemoveListener("Unknown", a);
    EXPECT_FALSE(Messenger::ContainsEvent("Unknown"));
}

TEST_F(MessengerTest, MixedSignaturesThrowAndLeaveTheTableAsItWas) {
    Callback<> plain([] {});
    Messenger::AddListener("Gold", plain);
    try {
        Messenger::AddListener("Gold", Callback<int>([](int) {}));
        FAIL() << "no ListenerException";
    } catch (const Messenger::ListenerException& e) {
        EXPECT_STREQ(e.what(),
                     "Attempting to add listener with inconsistent signature for event type Gold. Current listeners "
                     "have type Callback and listener being added has type Callback<int>");
    }
    EXPECT_EQ(Messenger::ListenerCount("Gold"), 1u);

    const std::string broadcastMessage =
        "Broadcasting message \"Gold\" but listeners have a different signature than the broadcaster.";
    try {
        Messenger::Broadcast<int>("Gold", 3);
        FAIL() << "no BroadcastException";
    } catch (const Messenger::BroadcastException& e) {
        EXPECT_EQ(e.what(), broadcastMessage);
    }

    // A null listener leaves an empty entry, and broadcasting to an empty entry is a signature fault too.
    Messenger::AddListener("Empty", Callback<>());
    EXPECT_TRUE(Messenger::ContainsEvent("Empty"));
    EXPECT_THROW(Messenger::Broadcast("Empty"), Messenger::BroadcastException);
}

TEST_F(MessengerTest, ListenersChangingTheTableMidBroadcastDoNotDisturbIt) {
    Callback<> late([&] { calls.push_back("late"); });
    Callback<> self;
    self = Callback<>([&] {
        calls.push_back("self");
        Messenger::RemoveListener("E", self);
        Messenger::AddListener("E", late);
    });
    Callback<> other([&] { calls.push_back("other"); });
    Messenger::AddListener("E", self);
    Messenger::AddListener("E", other);
    Messenger::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    Messenger::Broadcast("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "late"}));
}

// A listener wrapped from elsewhere (the way a Lua function is): its own identity, the shared signature check.
class KeyIdentity : public CallbackIdentity {
public:
    explicit KeyIdentity(int key) : m_key(key) {}
    bool Equals(const CallbackIdentity& other) const override {
        const auto* k = dynamic_cast<const KeyIdentity*>(&other);
        return k && k->m_key == m_key;
    }

private:
    int m_key;
};

TEST_F(MessengerTest, ErasedListenersShareTheSignatureCheckAndRemoveByIdentity) {
    int received = 0;
    const AnyCallback wrapped(CallbackSignatureOf<int>(), std::make_shared<KeyIdentity>(42),
                              [&](const void* const* args) { received = *static_cast<const int*>(args[0]); });
    Messenger::AddListener("Gold", wrapped);
    EXPECT_EQ(Messenger::EntrySignature("Gold")->name, "Callback<int>");
    EXPECT_THROW(Messenger::AddListener("Gold", Callback<>([] {})), Messenger::ListenerException);
    Messenger::Broadcast<int>("Gold", 9);
    EXPECT_EQ(received, 9);

    // Another wrapper of the same function finds the listener.
    Messenger::RemoveListener("Gold", AnyCallback(CallbackSignatureOf<int>(), std::make_shared<KeyIdentity>(42), nullptr));
    EXPECT_FALSE(Messenger::ContainsEvent("Gold"));
}

TEST_F(MessengerTest, PrintEventTableListsNamesAndTypes) {
    Messenger::AddListener("A", Callback<>([] {}));
    Messenger::AddListener("B", Callback<std::string, bool>([](std::string, bool) {}));
    engine::LogCapture log;
    Messenger::PrintEventTable();
    std::vector<std::string> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.condition);
    EXPECT_EQ(lines, (std::vector<std::string>{"\t\t\t=== MESSENGER PrintEventTable ===", "\t\t\tA\t\tCallback",
                                               "\t\t\tB\t\tCallback<string,bool>", "\n"}));
}

TEST_F(MessengerTest, SceneLoadKeepsOnlyPermanentNames) {
    engine::Player player;
    player.LoadSceneNow("First", [](engine::Scene&) {});
    Messenger::AddListener(velko::MessageName::MN_TEST_MSG, Callback<>([&] { calls.push_back("kept"); }));
    Messenger::AddListener("Dropped", Callback<>([&] { calls.push_back("dropped"); }));
    Messenger::MarkAsPermanent(velko::MessageName::MN_TEST_MSG);
    Messenger::MarkAsPermanent(velko::MessageName::MN_TEST_MSG);
    ASSERT_NE(engine::SceneObject::Find("MessengerHelper"), nullptr);

    player.LoadSceneNow("Second", [](engine::Scene&) {});
    EXPECT_NE(engine::SceneObject::Find("MessengerHelper"), nullptr);
    EXPECT_FALSE(Messenger::ContainsEvent("Dropped"));
    Messenger::Broadcast(velko::MessageName::MN_TEST_MSG);
    Messenger::Broadcast("Dropped");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));

    // A load requested during a frame cleans up too.
    Messenger::AddListener("Dropped", Callback<>([] {}));
    player.LoadScene("Third", [](engine::Scene&) {});
    player.Step(0.02);
    EXPECT_FALSE(Messenger::ContainsEvent("Dropped"));
    EXPECT_TRUE(Messenger::ContainsEvent(velko::MessageName::MN_TEST_MSG));
}

}  // namespace
