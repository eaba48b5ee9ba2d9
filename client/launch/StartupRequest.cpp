#include "client/launch/StartupRequest.h"

#include <exception>
#include <stdexcept>
#include <memory>
#include <tuple>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/Setting.h"
#include "client/launch/StartupParam.h"
#include "client/luahost/JsonText.h"
#include "client/luahost/SDKHelper.h"
#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/base/JsonDepth.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/SystemInfo.h"
#include "engine/runtime/Time.h"
#include "engine/web/WebRequest.h"

namespace qirn {
namespace {

using velko::Logger;
using velko::Setting;

// The text of a member, or none when it is missing, null or empty.
std::optional<std::string> MemberText(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    std::string text = velko::JsonText(*it);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string StartupRequest::SignedText(const Values& v, std::int64_t time) {
    // The five keys in ascending order, then the time.
    return "app_version=" + v.app_version + "&div=" + v.div + "&gcid=" + v.gcid + "&package=" + v.package +
           "&res_version=" + v.res_version + "&time=" + std::to_string(time);
}

std::vector<std::pair<std::string, std::string>> StartupRequest::FormFields(const Values& v, std::int64_t time,
                                                                            const std::string& sign) {
    return {{"app_version", v.app_version}, {"res_version", v.res_version}, {"package", v.package},
            {"gcid", v.gcid},               {"div", v.div},                 {"time", std::to_string(time)},
            {"sign", sign}};
}

StartupRequest::Values StartupRequest::CurrentValues() const {
    Values v{m_streamingAppVersion, clientResVersion, m_packageName, m_subPackageName,
             engine::SystemInfo::DeviceUniqueIdentifier()};
    if (v.div.empty()) v.div = m_androidId;
    return v;
}

bool StartupRequest::UsesPublisherAddress() const {
    if (m_packageName != PublisherPackageName) return false;
    const engine::DateTime now = engine::Time::Now();
    // Up to and including 2020-06-08 00:00:00 local time.
    return std::tie(now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond) <=
           std::make_tuple(2020, 6, 8, 0, 0, 0, 0);
}

std::string StartupRequest::GetStartUpUrl() {
    if (UsesPublisherAddress()) return engine::Settings::Current().GetString("startup.publisherUrl");
    if (++startupConnectTimes > RotationLength) startupConnectTimes = 1;
    switch (startupConnectTimes) {
        case 1:
        case 2:
            return Setting::GetStartUpAdd1();
        case 3:
        case 4:
            return Setting::GetStartUpAdd2();
        case 5:
        case 6:
            if (!m_startupUrl.empty()) return m_startupUrl;
            startupConnectTimes = 7;
            return Setting::GetStartUpAdd3();
        default:
            return Setting::GetStartUpAdd3();
    }
}

std::optional<nlohmann::json> StartupRequest::ReadReply(const std::string& body) {
    nlohmann::json reply;
    try {
        // Bounded before parsing: the reply is copied and logged by recursive walks.
        if (const auto deep = engine::FindJsonTooDeep(body)) throw std::runtime_error(engine::JsonTooDeepText(*deep));
        reply = nlohmann::json::parse(body);
    } catch (const std::exception& e) {
        engine::Debug::Log("URLApi Gooottt json " + body);
        engine::Debug::Log(std::string("URLApi exception ") + e.what());
        Logger::LogError("URLApi Gooooooooottt json " + body);
        Logger::LogError(std::string("URLApi exception ") + e.what());
        return std::nullopt;
    }
    if (!reply.is_object()) return std::nullopt;
    const auto code = reply.find("code");
    if (code == reply.end() || velko::JsonText(*code) != "1") return std::nullopt;
    // A reply without its data object cannot be used: it counts as a failed attempt.
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return std::nullopt;
    return *data;
}

engine::Routine StartupRequest::ToApiUrl() {
    for (;;) {
        ++m_attempts;
        const std::string address = GetStartUpUrl();
        engine::Debug::Log("Now ToApiUrl start " + address);
        const Values values = CurrentValues();
        const std::int64_t time = velko::GameUtility::NowTimestamp();
        const std::string signedText = SignedText(values, time);
        const std::string sign = velko::GameUtility::GetMD5(signedText + Setting::API_KEY());
        engine::Debug::Log("paraStr ----------------- " + signedText + " md5: " + sign);
        const std::string failureText = signedText + "&sign=" + sign;

        std::unique_ptr<engine::WebRequest> request;
        std::string sendError;
        try {
            request = engine::WebRequest::PostForm(address + "/startup", FormFields(values, time, sign));
            request->SetTimeout(TimeoutSeconds);
            request->Send();
        } catch (const std::exception& e) {
            // An address the web layer refuses fails like an unreachable one.
            sendError = e.what();
            request.reset();
        }
        if (request) co_await *request;

        std::optional<nlohmann::json> data;
        if (!request || request->Result() != engine::WebRequestResult::Success) {
            std::string error = request ? request->Error() : sendError;
            if (error.empty()) error = "bytes length 0";
            const std::string line = engine::Format("Get url list for platform {0} with err : {1}", failureText, error);
            Logger::LogError(line);
            engine::Debug::Log(line);
            if (!m_firstFailure.IsSet()) m_firstFailure = {"the startup request", address + "/startup", error};
        } else {
            const auto& handler = request->GetDownloadHandler();
            const std::string body = handler ? handler->Text() : std::string();
            engine::Debug::Log(" Goooooot json " + body);
            data = ReadReply(body);
        }
        if (request) request->Dispose();

        if (data) {
            engine::Debug::Log(" -------------- urlList " + data->dump());
            StartupParam::CacheParams(*data);
            StartupParam::AddParam("SubPackageName", m_subPackageName);
            HandleFromStartup(*data);
            engine::Debug::Log(" after HandleFromStartup ");
            m_succeeded = true;
            co_return;
        }
        co_await engine::WaitSeconds{RetrySeconds};
    }
}

void StartupRequest::HandleFromStartup(const nlohmann::json& urlList) {
    Logger::LogError("HandleFromStartup success");
    m_needDownloadLua = StartupParam::GetParam("need_download_lua") == "1";
    m_downloadUrl = StartupParam::GetParam("lua_ab_url");
    AssetBundles::AssetBundleMgr::Instance()->SetDownloadUrl(m_downloadUrl + "/");

    if (auto v = MemberText(urlList, "isheshen")) Setting::isheshen = *v == "1";
    if (auto v = MemberText(urlList, "logserver")) Logger::Set(velko::ReportField::errorReportUri, *v);
    if (auto v = MemberText(urlList, "in_white_list")) Setting::isWhiteList = *v == "1";
    if (auto v = MemberText(urlList, "forbidden")) Setting::forbidden = *v == "1";
    if (auto v = MemberText(urlList, "res_version")) Setting::resbanben = *v;
    if (auto v = MemberText(urlList, "is_cut")) Setting::iscut = *v == "616";

    if (StartupParam::GetParam("in_white_list") == "1") {
        Logger::Log("needDownloadLua = {0}\ndownloadUrl = {1}\nresbanben = {2}\n", m_needDownloadLua, m_downloadUrl,
                    Setting::resbanben);
    }
}

void StartupRequest::InitSubPackageName() {
    SDKHelper* sdk = SDKHelper::Instance();
    sdk->SetGetSubPackageNameCallback([this, alive = std::weak_ptr<int>(m_lifeToken)](const std::string& name) {
        if (alive.expired()) return;
        if (name.empty()) {
            engine::Debug::Log("Get sub package name, but is empty");
            return;
        }
        m_subPackageName = name;
    });
    sdk->LuaCallSDK(SDKHelper::GetSubPackageNameMessage);
}

void StartupRequest::InitAndroidId() {
    SDKHelper* sdk = SDKHelper::Instance();
    sdk->SetGetAndroidIdCallNameCallback([this, alive = std::weak_ptr<int>(m_lifeToken)](const std::string& id) {
        if (alive.expired()) return;
        engine::Debug::LogError("回调函数 ===========" + id);
        if (!id.empty()) m_androidId = id;
    });
    sdk->LuaCallSDK(SDKHelper::GetAppDeviceIdMessage);
}

}  // namespace qirn
