// Web-request factory and download writers of GameUtility.
#include <stdexcept>

#include "client/core/http/BypassCertificate.h"
#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/web/Download.h"
#include "engine/web/WebRequest.h"

namespace velko {

std::unique_ptr<engine::WebRequest> GameUtility::NewWebRequest(const std::string& url, int timeOut,
                                                               bool bypassHttps) {
    auto request = std::make_unique<engine::WebRequest>(url, "GET");
    request->SetTimeout(timeOut);
    if (bypassHttps) request->SetCertificateHandler(std::make_shared<BypassCertificate>());
    return request;
}

bool GameUtility::SafeWriteWWWBytes(const std::string& outFile, const engine::Download* download) {
    if (!download) return false;
    const std::string& bytes = download->Bytes();
    return SafeWriteAllBytes(outFile, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool GameUtility::SafeWriteWWWText(const std::string& outFile, const engine::Download* download) {
    if (!download) throw std::invalid_argument("SafeWriteWWWText: the download is null");
    return SafeWriteAllText(outFile, download->Text());
}

namespace {
std::span<const std::uint8_t> BytesOf(const engine::Download& download) {
    const std::string& b = download.Bytes();
    return {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()};
}
}  // namespace

engine::AssetBundle* GameUtility::LoadABFromMemory(const engine::Download* download) {
    if (!download) return nullptr;
    return engine::AssetBundle::LoadFromMemory(BytesOf(*download));
}

std::shared_ptr<engine::AssetBundleCreateRequest> GameUtility::LoadABFromMemoryAsync(const engine::Download* download) {
    if (!download) return nullptr;
    return engine::AssetBundle::LoadFromMemoryAsync(BytesOf(*download));
}

}  // namespace velko
