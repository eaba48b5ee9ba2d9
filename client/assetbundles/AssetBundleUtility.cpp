#include "client/assetbundles/AssetBundleUtility.h"

#include <sys/stat.h>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/core/logging/Logger.h"
#include "engine/assets/AssetBundleFormat.h"
#include "engine/base/Debug.h"

namespace AssetBundles {

namespace {

constexpr std::string_view Prefix = AssetBundleConfig::AssetsFolderPrefix;

std::string Combine(std::string_view root, std::string_view path) {
    // Sized once: one allocation per joined name, asked for once per bundle request.
    std::string out;
    out.reserve(root.size() + 1 + path.size());
    out += root;
    if (path.empty()) return out;
    out += '/';
    out += path;
    return out;
}

// A stat of the text itself: a path object would split the name into parts first, once per bundle request.
bool IsRegularFile(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

constexpr const char* FileScheme = "file://";

}  // namespace

std::string AssetBundleUtility::GetStreamingAssetsFilePath(std::string_view path) {
    return Combine(Combine(engine::Application::StreamingAssetsPath(), AssetBundleConfig::AssetBundlesFolderName), path);
}

std::string AssetBundleUtility::GetStreamingAssetsDataPath(std::string_view path) {
    return GetStreamingAssetsFilePath(path);
}

std::string AssetBundleUtility::GetPersistentDataPath(std::string_view path) {
    if (m_persistentPath.empty()) {
        m_persistentPath = Combine(engine::Application::PersistentDataPath(), AssetBundleConfig::AssetBundlesFolderName);
    }
    return Combine(m_persistentPath, path);
}

std::string AssetBundleUtility::GetPersistentFilePath(std::string_view path) {
    return FileScheme + GetPersistentDataPath(path);
}

bool AssetBundleUtility::CheckPersistentFileExsits(std::string_view path) {
    return IsRegularFile(GetPersistentDataPath(path));
}

std::string AssetBundleUtility::GetAssetBundleFileUrl(std::string_view path) {
    std::string persistent = GetPersistentDataPath(path);
    if (IsRegularFile(persistent)) return FileScheme + std::move(persistent);
    return GetStreamingAssetsFilePath(path);
}

std::string AssetBundleUtility::PackagePathToAssetsPath(std::string_view path) {
    std::string out(Prefix);
    out += path;
    return out;
}

bool AssetBundleUtility::IsPackagePath(std::string_view path) { return path.starts_with(Prefix); }

std::string AssetBundleUtility::AssetsPathToPackagePath(std::string_view path) {
    if (IsPackagePath(path)) return std::string(path.substr(Prefix.size()));
    engine::Debug::LogError("Asset path is not a package path!");
    return std::string(path);
}

std::string AssetBundleUtility::PackagePathToDataPath(std::string_view path) {
    std::string out = engine::Application::DataPath();
    out += "/";
    out += AssetBundleConfig::AssetsFolderName;
    out += "/";
    out += path;
    return out;
}

std::optional<std::string> AssetBundleUtility::AssetBundlePathToAssetBundleName(std::string_view assetPath, bool fix) {
    if (assetPath.empty()) return std::nullopt;
    // A local builder instead of a shared one: the same results, and safe to call from anywhere.
    std::string name;
    name.reserve(128);
    // One pass: every occurrence of the prefix goes (never rescanning what was written), spaces go, dots become
    // underscores. The prefix holds neither, so this is the same as doing the three steps one after another.
    for (std::size_t at = 0; at < assetPath.size();) {
        if (assetPath.compare(at, Prefix.size(), Prefix) == 0) {
            at += Prefix.size();
            continue;
        }
        const char c = assetPath[at++];
        if (c == ' ') continue;
        name += c == '.' ? '_' : c;
    }
    if (fix) name += FinalFixABName(name);
    name += AssetBundleConfig::AssetBundleSuffix;
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

std::string AssetBundleUtility::FinalFixABName(std::string_view text) {
    const std::size_t last = text.rfind('/');
    if (last == std::string_view::npos) return std::string(text);
    const std::size_t before = last == 0 ? std::string_view::npos : text.rfind('/', last - 1);
    const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
    return std::string(text.substr(begin, last - begin));
}

std::optional<std::string> AssetBundleUtility::GetPlatformName(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::IPhonePlayer:
            return "iOS";
        case engine::RuntimePlatform::Android:
            return "Android";
        default:
            velko::Logger::LogError("Error platform!!!");
            return std::nullopt;
    }
}

bool AssetBundleUtility::IsSafeBundleName(std::string_view name) {
    // An empty name joins to the root itself, which reads as no file.
    return name.empty() || engine::IsSafeRelativeName(name);
}

void AssetBundleUtility::ResetPersistentPath() { m_persistentPath.clear(); }

}  // namespace AssetBundles
