// The SDK bridge: the texts it sends, the desktop activity answering on a later frame, SDKCallCS parsing,
// SDKCallLua into the scripts, and failures reaching the Android side.

#include <nlohmann/json.hpp>

#include "client/luahost/SDKHelper.h"
#include "engine/android/DesktopActivity.h"
#include "tests/client/luahost/LuaHostFixture.h"

namespace luahosttest {
namespace {

using qirn::SDKHelper;

class SDKHelperTest : public LuaHostTest {
protected:
    SDKHelper& Sdk() { return *SDKHelper::Instance(); }
    void Listen() {
        Sdk().SetGetSubPackageNameCallback([this](std::string s) { m_calls.push_back("sub:" + s); });
        Sdk().SetGetAndroidIdCallNameCallback([this](std::string s) { m_calls.push_back("id:" + s); });
    }
    std::vector<std::string> m_calls;
};

struct ThrowingActivity final : engine::AndroidActivity {
    void Call(std::string_view, std::span<const std::string>) override { throw engine::AndroidException("no bridge"); }
};

TEST_F(SDKHelperTest, MessagesAreWrittenExactlyAndThePathIsEscaped) {
    EXPECT_EQ(SDKHelper::ZDOnAwakeMessage("/data/user/0/game/files"),
              R"({"methodName":"ZDOnAwake","persistentPath":"/data/user/0/game/files"})");
    const std::string awkward = "C:\\a \"b\"\n\t}";
    const nlohmann::json j = nlohmann::json::parse(SDKHelper::ZDOnAwakeMessage(awkward));
    EXPECT_EQ(j, (nlohmann::json{{"methodName", "ZDOnAwake"}, {"persistentPath", awkward}}));
    // Bytes that are not UTF-8 still give a valid message.
    EXPECT_TRUE(nlohmann::json::accept(SDKHelper::ZDOnAwakeMessage("bad \xff utf8")));
}

TEST_F(SDKHelperTest, TheDesktopActivityRecordsRequestsAndAnswersOnALaterFrame) {
    auto activity = std::make_shared<engine::DesktopActivity>("sub7", "device-9");
    engine::AndroidPlayer::SetCurrentActivity(activity);
    Listen();
    Sdk().LuaCallSDK(SDKHelper::GetSubPackageNameMessage);
    Sdk().LuaCallSDK(SDKHelper::GetAppDeviceIdMessage);
    Sdk().LuaCallSDK(SDKHelper::ExtractStartedMessage);
    EXPECT_TRUE(m_calls.empty());
    Step();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"sub:sub7", "id:device-9"}));
    EXPECT_EQ(activity->Received(),
              (std::vector<std::string>{R"({"methodName":"GetSubPackageName"})", R"({"methodName":"GetAppDeviceId"})",
                                        R"({"methodName":"OnDataTrack","type":"ExtractStarted"})"}));
    Step(2);
    EXPECT_EQ(m_calls.size(), 2u);  // callbacks stay set, but nothing more was asked

    // The default activity answers from the settings.
    engine::AndroidPlayer::Reset();
    engine::Settings::SetCurrent(engine::Settings::Parse(R"({"android": {"subPackageName": "fromSettings"}})", "test"));
    Sdk().LuaCallSDK(SDKHelper::GetSubPackageNameMessage);
    Step();
    EXPECT_EQ(m_calls.back(), "sub:fromSettings");
}

TEST_F(SDKHelperTest, SDKCallCSCallsTheCallbacksOfTheMembersItCarries) {
    struct Case {
        const char* msg;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {R"({"SubPackageName":"s","androidId":"a"})", {"sub:s", "id:a"}},
        {R"({"androidId":"a","SubPackageName":"s"})", {"sub:s", "id:a"}},
        {R"({"androidId":12345})", {"id:12345"}},
        {R"({"androidId":1.5,"SubPackageName":true})", {"sub:True", "id:1.5"}},
        {R"({"androidId":null})", {"id:"}},
        {R"({"other":"x"})", {}},
        {"not json", {}},
        {"[1]", {}},
        {R"("text")", {}},
        {"", {}},
    };
    Listen();
    for (const Case& c : cases) {
        m_calls.clear();
        m_player->PostMessage("SDKHelper", "SDKCallCS", c.msg);
        Step();
        EXPECT_EQ(m_calls, c.calls) << c.msg;
    }
    // Without its callback a member is ignored; after Dispose nothing is called until they are set again.
    m_calls.clear();
    Sdk().SetGetSubPackageNameCallback(nullptr);
    Sdk().SDKCallCS(R"({"SubPackageName":"s","androidId":"a"})");
    EXPECT_EQ(m_calls, std::vector<std::string>{"id:a"});
    Sdk().Dispose();
    Sdk().SDKCallCS(R"({"SubPackageName":"s","androidId":"a"})");
    EXPECT_EQ(m_calls.size(), 1u);
    Listen();
    Sdk().SDKCallCS(R"({"SubPackageName":"s"})");
    EXPECT_EQ(m_calls.back(), "sub:s");
}

TEST_F(SDKHelperTest, FailuresReachingAndroidAreLoggedAndTheMessageIsLost) {
    struct Case {
        const char* name;
        void (*install)();
        const char* line;  // null: nothing logged
    };
    const Case cases[] = {
        {"throwing bridge", [] { engine::AndroidPlayer::SetCurrentActivity(std::make_shared<ThrowingActivity>()); },
         "call sdk get exception message: no bridge"},
        {"no running activity", [] { engine::AndroidPlayer::SetCurrentActivity(nullptr); }, nullptr},
        {"not on Android",
         [] {
             engine::Application::Configure({engine::Application::StreamingAssetsPath(), {},
                                              engine::RuntimePlatform::LinuxPlayer});
             engine::AndroidPlayer::Reset();
         },
         "call sdk get exception message: the Android player class is only available on Android"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.install();
        engine::LogCapture log;
        Sdk().LuaCallSDK(SDKHelper::GetSubPackageNameMessage);
        EXPECT_EQ(log.Entries().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(log.Count(engine::LogType::Log, c.line), 1u);
        }
        EXPECT_EQ(velko::Logger::QueuedLines().size(), 0u);
    }
}

TEST_F(SDKHelperTest, SDKCallLuaReachesTheScriptsListenerOnceItExists) {
    qirn::LuaManager& lua = Manager();
    m_player->PostMessage("SDKHelper", "SDKCallLua", "early");
    Sdk();  // the bridge object must exist when the message is delivered
    Step();
    lua.SafeDoString(R"(
        function HandleSDKCallback(msg)
            if msg == "raise" then error("listener broke") end
            test.Probe.Note("lua:" .. msg)
        end
    )");
    for (const char* msg : {"one", "raise", "two"}) m_player->PostMessage("SDKHelper", "SDKCallLua", msg);
    Step();
    EXPECT_EQ(Probe::Notes(), (std::vector<std::string>{"lua:one", "lua:two"}));
    EXPECT_EQ(ReportCount("SDKCallLua err : "), 1);
    EXPECT_EQ(ReportCount("listener broke\nstack traceback:"), 1);

    // From Lua: a callback property set by the scripts, and the bridge's own calls.
    auto activity = std::make_shared<engine::DesktopActivity>("fromLua", "");
    engine::AndroidPlayer::SetCurrentActivity(activity);
    lua.SafeDoString(R"(
        local sdk = qirn.SDKHelper.Instance
        sdk.GetSubPackageNameCallback = function(name) test.Probe.Note("sub:" .. name) end
        sdk:LuaCallSDK('{"methodName":"GetSubPackageName"}')
        sdk:SDKCallLua("direct")
    )");
    Step();
    EXPECT_EQ(Probe::Notes().back(), "sub:fromLua");
    EXPECT_EQ(Probe::Count("lua:direct"), 1);
    EXPECT_EQ(ReportCount("LuaEnv exception"), 0);

    // A new VM: the listener is looked up again there.
    lua.Dispose();
    lua.InitLuaEnv();
    lua.SafeDoString("function HandleSDKCallback(msg) test.Probe.Note('new:' .. msg) end");
    Sdk().SDKCallLua("three");
    EXPECT_EQ(Probe::Notes().back(), "new:three");
}

}  // namespace
}  // namespace luahosttest
