/*
 * Turns a bundle name into its stored name, starts a download of the packaged file and decodes the
 * body when the bundle is asked for. A refused name leaves no download, and so does Dispose, so
 * every member has to cope with a null m_www. Callers wait for isDone, check error, then take the
 * bundle.
 */
#include "client/assetbundles/EncryptedABLoader.h"

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Debug.h"
#include "engine/web/Download.h"

namespace velko {

EncryptedABLoader::EncryptedABLoader(std::string_view assetbundleName) {
    const std::string stored = AssetBundles::AssetBundleMgr::Instance()->GetEncryptedABName(assetbundleName);
    // The check is on the stored name, since that is what gets joined to the path; a refusal
    // leaves m_www null.
    if (!AssetBundles::AssetBundleUtility::IsSafeBundleName(stored)) {
        m_url = stored;
        m_refusal = "unsafe bundle name refused : " + stored;
        return;
    }
    m_url = AssetBundles::AssetBundleUtility::GetStreamingAssetsFilePath(stored);
    m_www = std::make_unique<engine::Download>(m_url);
}

EncryptedABLoader::~EncryptedABLoader() = default;

// No download counts as done, so waiting on a refused or disposed loader ends at once.
bool EncryptedABLoader::isDone() const { return !m_www || m_www->IsDone(); }

std::string EncryptedABLoader::error() const {
    // The refusal comes first because m_www is null in that case too and would otherwise read as
    // "disposed".
    if (!m_refusal.empty()) return m_refusal;
    return m_www ? m_www->Error() : std::string("disposed");
}

engine::AssetBundle* EncryptedABLoader::assetBundle() {
    const std::string err = error();
    if (!err.empty() || !isDone()) {
        engine::Debug::LogError("ABBytes length is 0, url : " + m_url + ", error : " + err);
        return nullptr;
    }
    const std::string& body = m_www->Bytes();
    std::optional<std::vector<std::uint8_t>> decoded = GameUtility::DecodeAB(std::vector<std::uint8_t>(body.begin(), body.end()));
    if (!decoded) return nullptr;
    m_originBytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*decoded));
    return engine::AssetBundle::LoadFromMemory(m_originBytes, m_url);
}

void EncryptedABLoader::Dispose() {
    m_originBytes.reset();
    if (m_www) m_www->Dispose();
    m_www.reset();
}

}  // namespace velko
