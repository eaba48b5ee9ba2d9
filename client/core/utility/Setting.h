#pragma once
// The client's static configuration: package identity, the built-in startup addresses in scrambled form, what the
// startup reply fills in, the review-mode and white-list flags, spare values for the scripts and the codec
// parameters. Every field except the two strand counts and the signing key is a Lua property of the same name.
// Main thread only, except isWhiteList, which the report code reads from any thread.

#include <atomic>
#include <string>
#include <vector>

namespace engine {
class Settings;
}

namespace velko {

class Setting {
public:
    Setting() = default;

    static inline std::string packageID = "ANXXX";
    static inline std::string platformName = "TEST";
    static inline std::atomic<bool> isWhiteList{false};
    static inline std::vector<std::string> StartupUrl1;
    static inline std::vector<std::string> StartupUrl2;
    static inline std::vector<std::string> StartupUrl3;
    static inline bool forbidden = false;
    static inline std::string serverlistAdd;
    static inline std::string loginAdd;
    static inline std::string dandingadd;
    static inline std::string addhuidiao;
    static inline std::string idfareport;
    static inline std::string resbanben;
    static inline std::string updaterole;
    static inline std::string framedataadd;
    static inline std::string startup_backup;
    static inline std::string noticebanben;
    static inline std::string dinoticezhi;
    static inline bool isheshen = false;
    static inline std::string wujiangPingjiaUrl;
    static inline std::string webresbanben;
    static inline std::string resadd;
    static inline std::string appadd;
    static inline bool iscut = false;
    static inline bool isbigbanben = false;
    static inline bool needhot = false;
    static inline std::string deviceadd;
    static inline std::string backuppa;
    static inline std::string backuppb;
    static inline std::string backuppc;
    static inline std::string backuppd;
    static inline bool backuppe = false;
    static inline std::string chatReportAdd;
    static inline bool isdefacc = false;
    static inline int startupSplitStartPos = 2;
    static inline std::string compressName = "KeyWujiangName";
    static inline int ABNameMapSplitStartPos = 1;
    static inline bool IsAssetbundleEncrypted = false;

    // Strand counts of the two codec uses: fixed for the run once the settings are applied (not Lua properties).
    static int startupSplitCount() { return s_startupSplitCount; }
    static int ABNameMapSplitCount() { return s_abNameMapSplitCount; }

    // The startup request's signing key: read-only, never logged.
    static const std::string& API_KEY() { return s_apiKey; }

    // The startup addresses in clear text, decoded at each call and never stored ("" when none is configured).
    static std::string GetStartUpAdd1();
    static std::string GetStartUpAdd2();
    static std::string GetStartUpAdd3();

    // Takes the build settings from the settings file: codec parameters, the startup addresses (scrambled here),
    // the signing key, the report server (framedataadd and Logger's errorReportUri) and wujiangPingjiaUrl.
    // A codec parameter that cannot work, or an address too short for it, throws engine::SettingsError.
    static void Apply(const engine::Settings& settings);

    // Every field back to its default (a fresh client, and tests).
    static void Reset();

private:
    static inline int s_startupSplitCount = 3;
    static inline int s_abNameMapSplitCount = 4;
    static inline std::string s_apiKey;
};

}  // namespace velko
