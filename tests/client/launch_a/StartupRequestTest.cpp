#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/core/utility/GameUtility.h"
#include "client/launch/StartupRequest.h"
#include "client/luahost/SDKHelper.h"
#include "tests/client/launch_a/LaunchFixture.h"
#include "tests/support/WebFixtures.h"

namespace {

using launchtest::kApiKey;
using launchtest::LaunchTest;
using launchtest::ReportCount;
using qirn::StartupParam;
using qirn::StartupRequest;
using velko::Setting;

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string FormDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

Fields ParseForm(const std::string& body) {
    Fields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string pair = body.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        fields.emplace_back(FormDecode(pair.substr(0, eq)), eq == std::string::npos ? "" : FormDecode(pair.substr(eq + 1)));
        start = amp + 1;
    }
    return fields;
}

// The startup service: checks each request's form and signature with the shared key and answers from a script.
class StartupService {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Hit {
        std::string path;
        std::string contentType;
        Fields fields;
        bool signatureOk = false;
        std::int64_t time = 0;
    };

    explicit StartupService(std::vector<Reply> script) : m_script(std::move(script)) {
        for (const char* base : {"/a1", "/a2", "/a3", "/bk"}) {
            m_server.Http().Post(std::string(base) + "/startup", [this](const httplib::Request& req, httplib::Response& res) {
                Hit hit{req.path, req.get_header_value("Content-Type"), ParseForm(req.body)};
                std::string text;
                for (const auto& [k, v] : hit.fields) {
                    if (k == "sign") continue;
                    if (!text.empty()) text += '&';
                    text += k + "=" + v;
                }
                // The signed text has the keys in ascending order.
                const auto get = [&](const std::string& k) {
                    for (const auto& [key, v] : hit.fields)
                        if (key == k) return v;
                    return std::string();
                };
                const std::string signedText = "app_version=" + get("app_version") + "&div=" + get("div") + "&gcid=" +
                                               get("gcid") + "&package=" + get("package") +
                                               "&res_version=" + get("res_version") + "&time=" + get("time");
                hit.signatureOk = velko::GameUtility::GetMD5(signedText + kApiKey) == get("sign");
                hit.time = std::stoll(get("time"));
                std::lock_guard lock(m_mutex);
                const Reply reply = m_hits.size() < m_script.size() ? m_script[m_hits.size()] : Reply{200, "{}"};
                m_hits.push_back(std::move(hit));
                res.status = reply.status;
                res.set_content(reply.body, "application/json");
            });
        }
        m_server.Start();
    }

    std::string Base(const std::string& name) const { return m_server.Url("/" + name); }
    std::vector<Hit> Hits() {
        std::lock_guard lock(m_mutex);
        return m_hits;
    }

private:
    webtest::FixtureServer m_server;
    std::mutex m_mutex;
    std::vector<Reply> m_script;
    std::vector<Hit> m_hits;
};

class StartupRequestTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        ApplySettings("https://one.example", "https://two.example", "https://three.example",
                      "https://publisher.example");
    }
    void Prepare(StartupRequest& r) {
        r.SetPackageName("p");
        r.SetStreamingAppVersion("1.0.0");
        r.SetClientResVersion("1.0.2");
    }
};

TEST_F(StartupRequestTest, SignedTextHasKeysInOrderAndEmptyValues) {
    StartupRequest::Values v{"1.0.0", "1.0.2", "p", "", "d1"};
    EXPECT_EQ(StartupRequest::SignedText(v, 1234), "app_version=1.0.0&div=d1&gcid=&package=p&res_version=1.0.2&time=1234");
    EXPECT_EQ(StartupRequest::SignedText(v, (std::int64_t{1} << 31) + 5),
              "app_version=1.0.0&div=d1&gcid=&package=p&res_version=1.0.2&time=2147483653");
    const Fields fields = StartupRequest::FormFields(v, 1234, "s");
    const Fields expected{{"app_version", "1.0.0"}, {"res_version", "1.0.2"}, {"package", "p"}, {"gcid", ""},
                          {"div", "d1"},            {"time", "1234"},         {"sign", "s"}};
    EXPECT_EQ(fields, expected);
}

TEST_F(StartupRequestTest, RotationGoesOverTheAddressesTwiceEach) {
    struct Case {
        std::string backup;
        std::vector<std::string> expected;
    };
    const std::string b = "https://backup.example";
    for (const Case& c : {Case{b, {"one", "one", "two", "two", "backup", "backup", "three", "three", "one", "one"}},
                          Case{"", {"one", "one", "two", "two", "three", "three", "one", "one", "two", "two"}}}) {
        SCOPED_TRACE("backup: " + c.backup);
        StartupRequest r;
        Prepare(r);
        r.SetStartupBackupUrl(c.backup);
        for (const std::string& name : c.expected) EXPECT_EQ(r.GetStartUpUrl(), "https://" + name + ".example");
        EXPECT_GE(r.StartupConnectTimes(), 1);
        EXPECT_LE(r.StartupConnectTimes(), 8);
    }
}

TEST_F(StartupRequestTest, PublisherEditionUsesItsAddressUntilItsEndDate) {
    StartupRequest r;
    Prepare(r);
    r.SetPackageName(StartupRequest::PublisherPackageName);
    m_localNow = {2020, 6, 8, 0, 0, 0, 0};
    EXPECT_EQ(r.GetStartUpUrl(), "https://publisher.example");
    EXPECT_EQ(r.GetStartUpUrl(), "https://publisher.example");
    EXPECT_EQ(r.StartupConnectTimes(), 0);
    m_localNow = {2020, 6, 8, 0, 0, 0, 1};
    EXPECT_EQ(r.GetStartUpUrl(), "https://one.example");
    EXPECT_EQ(r.StartupConnectTimes(), 1);
}

TEST_F(StartupRequestTest, ReplyFormsThatSucceedOrFail) {
    struct Case {
        const char* body;
        bool ok;
        bool parseError;
    };
    for (const Case& c : {Case{R"({"code":1,"data":{"a":1}})", true, false},
                          Case{R"({"code":"1","data":{}})", true, false},
                          Case{R"({"code":1.0,"data":{}})", true, false},
                          Case{R"({"code":"01","data":{}})", false, false},
                          Case{R"({"code":true,"data":{}})", false, false},
                          Case{R"({"data":{}})", false, false},
                          Case{R"({"code":"1"})", false, false},
                          Case{R"({"code":"1","data":[1]})", false, false},
                          Case{R"({"code":"1","data":null})", false, false},
                          Case{"[]", false, false},
                          Case{"", false, true},
                          Case{"x", false, true}}) {
        SCOPED_TRACE(c.body);
        velko::Logger::Reset();
        engine::LogCapture log;
        EXPECT_EQ(StartupRequest::ReadReply(c.body).has_value(), c.ok);
        EXPECT_EQ(log.Count(engine::LogType::Log, std::string("URLApi Gooottt json ") + c.body), c.parseError ? 1u : 0u);
        EXPECT_EQ(log.Count(engine::LogType::Log, "URLApi exception "), c.parseError ? 1u : 0u);
        EXPECT_EQ(ReportCount("URLApi Gooooooooottt json "), c.parseError ? 1 : 0);
        EXPECT_EQ(ReportCount("URLApi exception "), c.parseError ? 1 : 0);
    }
}

TEST_F(StartupRequestTest, DeepOrOverflowingRepliesAreFailedAttempts) {
    const auto deep = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    const std::string cases[] = {
        R"({"code":"1","data":{"urlList":)" + deep(100000) + "}}",
        deep(1000000),
        R"({"code":"1","data":{"n":1e999}})",
    };
    for (const std::string& body : cases) {
        SCOPED_TRACE(body.substr(0, 40));
        velko::Logger::Reset();
        engine::LogCapture log;
        EXPECT_FALSE(StartupRequest::ReadReply(body).has_value());
        EXPECT_EQ(log.Count(engine::LogType::Log, "URLApi exception "), 1u);
    }
    // Within the bound a nested reply still reads.
    EXPECT_TRUE(StartupRequest::ReadReply(R"({"code":"1","data":{"urlList":)" + deep(400) + "}}").has_value());
}

TEST_F(StartupRequestTest, ReplySwitchesReadTheirValuesText) {
    struct Case {
        const char* data;
        bool isheshen, whiteList, forbidden, iscut;
        const char* resbanben;
    };
    // Flags start on, so that a switch-off is visible; a missing or null value changes nothing.
    for (const Case& c : {Case{R"({"isheshen":true,"is_cut":616,"in_white_list":"0","forbidden":"1"})", false, false, true, true, "old"},
                          Case{R"({"isheshen":"1","is_cut":"615","in_white_list":1,"res_version":"2.0.1"})", true, true, true, false, "2.0.1"},
                          Case{R"({"isheshen":null,"is_cut":"","forbidden":"yes","res_version":""})", true, true, false, true, "old"},
                          Case{R"({})", true, true, true, true, "old"}}) {
        SCOPED_TRACE(c.data);
        Setting::isheshen = Setting::isWhiteList = Setting::forbidden = Setting::iscut = true;
        Setting::resbanben = "old";
        StartupParam::Reset();
        const nlohmann::json data = nlohmann::json::parse(c.data);
        StartupParam::CacheParams(data);
        StartupRequest r;
        r.HandleFromStartup(data);
        EXPECT_EQ(Setting::isheshen, c.isheshen);
        EXPECT_EQ(Setting::isWhiteList.load(), c.whiteList);
        EXPECT_EQ(Setting::forbidden, c.forbidden);
        EXPECT_EQ(Setting::iscut, c.iscut);
        EXPECT_EQ(Setting::resbanben, c.resbanben);
        // Without "need_download_lua" and "lua_ab_url": no download, and the bundle address is "/" alone.
        EXPECT_FALSE(r.NeedDownloadLua());
        EXPECT_EQ(r.DownloadUrl(), "");
        EXPECT_EQ(AssetBundles::AssetBundleMgr::Instance()->DownloadUrl(), "/");
    }
}

TEST_F(StartupRequestTest, RetriesEverySecondOverAllAddressesUntilAReplyIsGood) {
    const std::string data =
        R"({"need_download_lua":"1","lua_ab_url":"https://cdn.example/lua","logserver":"http://127.0.0.1:9/r",)"
        R"("in_white_list":"1","res_version":"2.0.1","is_cut":616,"extra":{"k":[1,2]}})";
    StartupService service({{404, "gone"}, {200, "x"}, {200, "[]"}, {200, R"({"code":"1"})"},
                            {200, R"({"code":1,"data":)" + data + "}"}});
    webtest::RefusingPort refused;
    ApplySettings(service.Base("a1"), service.Base("a2"), service.Base("a3"));
    engine::SystemInfo::Configure("headless", "dev-7");
    StartupParam::AddParam("kept", "from before");

    engine::LogCapture log;
    StartupRequest r;
    Prepare(r);
    r.SetStartupBackupUrl("http://127.0.0.1:" + std::to_string(refused.Port()) + "/bk");
    const engine::Routine routine = m_host->StartRoutine(r.ToApiUrl());
    ASSERT_TRUE(StepUntil([&] { return routine.IsDone(); }));

    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.AttemptCount(), 7);
    const std::vector<StartupService::Hit> hits = service.Hits();
    ASSERT_EQ(hits.size(), 5u);
    const std::vector<std::string> paths{"/a1/startup", "/a1/startup", "/a2/startup", "/a2/startup", "/a3/startup"};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].path, paths[i]);
        EXPECT_EQ(hits[i].contentType, "application/x-www-form-urlencoded");
        EXPECT_TRUE(hits[i].signatureOk);
        ASSERT_EQ(hits[i].fields.size(), 7u);
        const std::vector<std::string> order{"app_version", "res_version", "package", "gcid", "div", "time", "sign"};
        for (std::size_t f = 0; f < order.size(); ++f) EXPECT_EQ(hits[i].fields[f].first, order[f]);
        EXPECT_EQ(hits[i].fields[4].second, "dev-7");
        // A failed attempt waits a second before the next one (two refused ones lie between the last two).
        if (i > 0) {
            EXPECT_GE(hits[i].time - hits[i - 1].time, i == 4 ? 3 : 1);
        }
    }

    // Failures: the 404 and the two refused connections are reported; bad bodies only show in the console.
    EXPECT_EQ(ReportCount("Get url list for platform app_version=1.0.0&div=dev-7&gcid=&package=p&res_version=1.0.2&time="), 3);
    EXPECT_EQ(ReportCount("Not Found"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Log, " Goooooot json "), 4u);
    EXPECT_EQ(ReportCount("URLApi Gooooooooottt json x"), 1);

    // The reply's effects.
    EXPECT_TRUE(r.NeedDownloadLua());
    EXPECT_EQ(r.DownloadUrl(), "https://cdn.example/lua");
    EXPECT_EQ(AssetBundles::AssetBundleMgr::Instance()->DownloadUrl(), "https://cdn.example/lua/");
    EXPECT_EQ(velko::Logger::Get(velko::ReportField::errorReportUri), "http://127.0.0.1:9/r");
    EXPECT_TRUE(Setting::isWhiteList);
    EXPECT_TRUE(Setting::iscut);
    EXPECT_EQ(Setting::resbanben, "2.0.1");
    EXPECT_EQ(StartupParam::GetParam("extra"), R"({"k":[1,2]})");
    EXPECT_EQ(StartupParam::GetParam("SubPackageName"), "");
    EXPECT_EQ(StartupParam::GetParam("kept"), "from before");
    EXPECT_EQ(ReportCount("HandleFromStartup success"), 1);
    EXPECT_TRUE(log.Contains("needDownloadLua = True\ndownloadUrl = https://cdn.example/lua\nresbanben = 2.0.1\n"));
    EXPECT_EQ(log.Count(engine::LogType::Log, " after HandleFromStartup "), 1u);

    // The signing key is written nowhere.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.condition.find(kApiKey), std::string::npos) << e.condition;
    for (const std::string& line : velko::Logger::QueuedLines()) EXPECT_EQ(line.find(kApiKey), std::string::npos);
}

TEST_F(StartupRequestTest, AndroidAnswersFillTheRequestValues) {
    StartupRequest r;
    Prepare(r);
    r.InitSubPackageName();
    r.InitAndroidId();
    qirn::SDKHelper* sdk = qirn::SDKHelper::Instance();

    engine::LogCapture log;
    sdk->SDKCallCS(R"({"SubPackageName":""})");
    EXPECT_EQ(log.Count(engine::LogType::Log, "Get sub package name, but is empty"), 1u);
    sdk->SDKCallCS(R"({"SubPackageName":"g7","androidId":""})");
    EXPECT_EQ(r.SubPackageName(), "g7");
    EXPECT_EQ(r.CurrentValues().div, "");  // no device id yet, and an empty id is ignored
    sdk->SDKCallCS(R"({"androidId":"A1"})");
    EXPECT_EQ(log.Count(engine::LogType::Error, "回调函数 ===========A1"), 1u);
    EXPECT_EQ(r.CurrentValues().gcid, "g7");
    EXPECT_EQ(r.CurrentValues().div, "A1");
    engine::SystemInfo::Configure("headless", "dev-1");
    EXPECT_EQ(r.CurrentValues().div, "dev-1");  // the engine's device id wins
}

}  // namespace
