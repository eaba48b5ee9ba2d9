#include "client/core/utility/Setting.h"

#include <array>

#include "client/core/logging/Logger.h"
#include "client/core/utility/StringHelper.h"
#include "engine/base/Utf.h"
#include "engine/runtime/Settings.h"

namespace velko {

namespace {

std::string StartUpAdd(const std::vector<std::string>& strands) {
    if (strands.empty()) return {};  // no address configured (test packages)
    return StringHelper::DecodeString(strands, Setting::startupSplitCount(), Setting::startupSplitStartPos);
}

}  // namespace

std::string Setting::GetStartUpAdd1() { return StartUpAdd(StartupUrl1); }
std::string Setting::GetStartUpAdd2() { return StartUpAdd(StartupUrl2); }
std::string Setting::GetStartUpAdd3() { return StartUpAdd(StartupUrl3); }

void Setting::Apply(const engine::Settings& settings) {
    const auto codecInt = [&](std::string_view key) {
        const std::int64_t v = settings.GetInt(key);
        if (v < 0 || v > 1 << 20) throw engine::SettingsError("settings: '" + std::string(key) + "' is out of range");
        return static_cast<int>(v);
    };
    const int startupCount = codecInt("codec.startupSplitCount");
    const int startupPos = codecInt("codec.startupSplitStartPos");
    const int nameMapCount = codecInt("codec.abNameMapSplitCount");
    const int nameMapPos = codecInt("codec.abNameMapSplitStartPos");
    if (startupCount < 1 || nameMapCount < 1) throw engine::SettingsError("settings: a codec strand count must be at least 1");

    std::array<std::vector<std::string>, 3> urls;
    if (settings.Has("startup.urls")) {
        const std::vector<std::string> clear = settings.GetStringList("startup.urls");
        for (std::size_t i = 0; i < clear.size() && i < urls.size(); ++i) {
            // Checked here so that the codec's own error line, which prints the address, never fires.
            if (engine::Utf16Length(clear[i]) < static_cast<std::size_t>(startupPos)) {
                throw engine::SettingsError("settings: startup.urls[" + std::to_string(i) +
                                            "] is shorter than codec.startupSplitStartPos");
            }
            urls[i] = *StringHelper::EncodeStringToArray(clear[i], startupCount, startupPos);
        }
    }

    s_startupSplitCount = startupCount;
    startupSplitStartPos = startupPos;
    s_abNameMapSplitCount = nameMapCount;
    ABNameMapSplitStartPos = nameMapPos;
    StartupUrl1 = std::move(urls[0]);
    StartupUrl2 = std::move(urls[1]);
    StartupUrl3 = std::move(urls[2]);
    s_apiKey = settings.GetString("startup.apiKey");
    wujiangPingjiaUrl = settings.GetString("wujiangPingjiaUrl");

    const std::string reportServer = settings.GetString("reportServer");
    std::string base = reportServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    framedataadd = base.empty() ? std::string() : base + "/frame/ZD/report";
    Logger::Set(ReportField::errorReportUri, Logger::DefaultReportUri(reportServer));
    Logger::ReadDeviceFacts();
}

void Setting::Reset() {
    packageID = "ANXXX";
    platformName = "TEST";
    isWhiteList = false;
    StartupUrl1.clear();
    StartupUrl2.clear();
    StartupUrl3.clear();
    forbidden = false;
    for (std::string* s : {&serverlistAdd, &loginAdd, &dandingadd, &addhuidiao, &idfareport, &resbanben, &updaterole,
                           &framedataadd, &startup_backup, &noticebanben, &dinoticezhi, &wujiangPingjiaUrl,
                           &webresbanben, &resadd, &appadd, &deviceadd, &backuppa, &backuppb, &backuppc, &backuppd,
                           &chatReportAdd}) {
        s->clear();
    }
    isheshen = false;
    iscut = false;
    isbigbanben = false;
    needhot = false;
    backuppe = false;
    isdefacc = false;
    startupSplitStartPos = 2;
    compressName = "KeyWujiangName";
    ABNameMapSplitStartPos = 1;
    IsAssetbundleEncrypted = false;
    s_startupSplitCount = 3;
    s_abNameMapSplitCount = 4;
    s_apiKey.clear();
}

}  // namespace velko
