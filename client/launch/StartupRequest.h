#pragma once
// The startup request of the launcher: a signed form POST to a rotation of startup addresses, retried every
// second without limit until a reply {"code": "1", "data": {...}} arrives; the reply's data goes to StartupParam
// and HandleFromStartup applies its switches to Setting, Logger and the bundle manager.
//
//   qirn::StartupRequest request;                  // owned by the launcher component
//   request.SetPackageName(name); request.SetStartupBackupUrl(backup); ...
//   co_await request.ToApiUrl();                   // ends once a reply has been handled
//
// Addresses go 1, 1, 2, 2, backup, backup, 3, 3 and round again (without a backup 1, 1, 2, 2, 3, 3); the
// publisher edition uses its own address until its end date. The signing key is appended to the signed text
// before hashing and is written nowhere else. The routine uses the object after each wait: keep it alive while
// the routine runs (a member of the component that hosts it). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/launch/BootStop.h"
#include "engine/runtime/Routine.h"

namespace qirn {

class StartupRequest {
public:
    static constexpr const char* PublisherPackageName = "QTRMOBE";
    static constexpr int TimeoutSeconds = 4;
    static constexpr float RetrySeconds = 1.0f;
    static constexpr int RotationLength = 8;

    // The values of one request, before signing.
    struct Values {
        std::string app_version;
        std::string res_version;
        std::string package;
        std::string gcid;
        std::string div;
    };

    StartupRequest() = default;
    StartupRequest(const StartupRequest&) = delete;
    StartupRequest& operator=(const StartupRequest&) = delete;

    // Sends attempts until one succeeds; ends after HandleFromStartup has run.
    engine::Routine ToApiUrl();
    // The address for the next attempt; every call advances the rotation.
    std::string GetStartUpUrl();
    // Applies a reply's "data" object.
    void HandleFromStartup(const nlohmann::json& urlList);
    // Ask the Android side for the sub-package name / the device id; the answers land in a later frame.
    void InitSubPackageName();
    void InitAndroidId();

    // ---- native only ----
    // "app_version=..&div=..&gcid=..&package=..&res_version=..&time=<t>": keys ascending, values unescaped.
    static std::string SignedText(const Values& values, std::int64_t time);
    // The form fields in their wire order: app_version, res_version, package, gcid, div, time, sign.
    static std::vector<std::pair<std::string, std::string>> FormFields(const Values& values, std::int64_t time,
                                                                       const std::string& sign);
    // The reply's "data" object when the body is a JSON object whose "code" reads "1" and whose "data" is an
    // object; none otherwise (a body that does not parse also writes the "URLApi" error lines).
    static std::optional<nlohmann::json> ReadReply(const std::string& body);
    // The publisher address rule holds at this local time.
    bool UsesPublisherAddress() const;
    // The values the next attempt sends.
    Values CurrentValues() const;

    void SetPackageName(std::string v) { m_packageName = std::move(v); }
    void SetSubPackageName(std::string v) { m_subPackageName = std::move(v); }
    void SetAndroidId(std::string v) { m_androidId = std::move(v); }
    void SetStreamingAppVersion(std::string v) { m_streamingAppVersion = std::move(v); }
    void SetClientResVersion(std::string v) { clientResVersion = std::move(v); }
    // The text of "startup_backup.bytes"; "" when there is none.
    void SetStartupBackupUrl(std::string v) { m_startupUrl = std::move(v); }

    const std::string& PackageName() const { return m_packageName; }
    const std::string& SubPackageName() const { return m_subPackageName; }
    const std::string& AndroidId() const { return m_androidId; }
    const std::string& StreamingAppVersion() const { return m_streamingAppVersion; }
    const std::string& ClientResVersion() const { return clientResVersion; }
    const std::string& StartupBackupUrl() const { return m_startupUrl; }
    int StartupConnectTimes() const { return startupConnectTimes; }
    bool NeedDownloadLua() const { return m_needDownloadLua; }
    const std::string& DownloadUrl() const { return m_downloadUrl; }
    // The first failed attempt, while none has succeeded (the request goes on trying).
    BootStop FirstFailure() const { return m_succeeded ? BootStop{} : m_firstFailure; }
    // Attempts sent by ToApiUrl so far, and whether one has succeeded.
    int AttemptCount() const { return m_attempts; }
    bool Succeeded() const { return m_succeeded; }

private:
    std::string m_packageName;
    std::string m_subPackageName;
    std::string m_androidId;
    std::string m_streamingAppVersion;
    std::string clientResVersion;
    std::string m_startupUrl;
    int startupConnectTimes = 0;
    bool m_needDownloadLua = false;
    std::string m_downloadUrl;
    int m_attempts = 0;
    bool m_succeeded = false;
    BootStop m_firstFailure;
    // The Android answers arrive later; their handlers hold this weakly, so a late answer after the launcher is
    // gone changes nothing.
    std::shared_ptr<int> m_lifeToken = std::make_shared<int>(0);
};

}  // namespace qirn
