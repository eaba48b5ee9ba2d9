#include "client/assetbundles/ResourceWebRequester.h"

#include <exception>
#include <string_view>

#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/EncryptedABWebRequester.h"
#include "client/core/logging/Logger.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/ScopeExit.h"

namespace AssetBundles {

namespace {

HandlePool<ResourceWebRequester>& Pool() {
    static HandlePool<ResourceWebRequester> pool;
    return pool;
}

// Bundles that change with every update and must never be served from the versioned cache.
bool FetchedWhole(std::string_view url) {
    if (!url.ends_with("assetbundle")) return true;
    for (std::string_view name : {AssetBundleConfig::LuaBundleName, AssetBundleConfig::AssetsMapBundleName,
                                  AssetBundleConfig::NoticeTipBundleName}) {
        if (url.find(name) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

ResourceWebRequester::~ResourceWebRequester() = default;

ResourceWebRequester* ResourceWebRequester::Get() {
    return Pool().Get([](int sequence) { return std::unique_ptr<ResourceWebRequester>(new ResourceWebRequester(sequence)); });
}

void ResourceWebRequester::Recycle(ResourceWebRequester* creater) {
    if (auto* encrypted = dynamic_cast<EncryptedABWebRequester*>(creater)) {
        EncryptedABWebRequester::Recycle(encrypted);
        return;
    }
    Pool().Recycle(creater);
}

std::size_t ResourceWebRequester::PooledCount() { return Pool().PooledCount(); }
int ResourceWebRequester::CreatedCount() { return Pool().Sequence(); }

void ResourceWebRequester::Init(std::string name, std::string address, bool noCacheFlag) {
    // A routine still running for an earlier use must not report on this one.
    BeginUse();
    assetbundleName = std::move(name);
    url = std::move(address);
    noCache = noCacheFlag;
    m_download.reset();
    m_refusal.clear();
    m_isOver = false;
    m_isLoadFinish = false;
}

engine::Routine ResourceWebRequester::Start() { return Run(Generation()); }

engine::Routine ResourceWebRequester::Run(std::uint32_t generation) {
    if (Generation() != generation) co_return;  // disposed before the routine ran
    // However the routine ends - an exception out of the download or its wait (memory or mappings running out),
    // or being stopped - the use it began ends: left unfinished, the requester would keep every loader waiting
    // for its bundle for good.
    const engine::ScopeExit endEarly([this, generation] { EndEarly(generation); });
    std::shared_ptr<RequesterDownload> download;
    try {
        download = m_refusal.empty() ? MakeDownload() : RequesterDownload::Refused(url, m_refusal);
    } catch (const std::exception& e) {
        // No download could even begin (no cache, bad address): the request fails like a failed download.
        download = RequesterDownload::Refused(url, e.what());
    }
    m_download = download;
    co_await *download;
    if (Generation() != generation) co_return;
    OnDownloadEnded(*download);
    m_isLoadFinish = true;
}

void ResourceWebRequester::EndEarly(std::uint32_t generation) noexcept {
    if (Generation() != generation || m_isLoadFinish) return;
    try {
        if (m_download) m_download->Dispose();
        m_download = RequesterDownload::Refused(url, "the download ended before it finished");
    } catch (...) {
        m_download.reset();  // no memory even for the text: a missing download reads as failed too
    }
    m_isLoadFinish = true;
}

std::shared_ptr<RequesterDownload> ResourceWebRequester::MakeDownload() {
    if (FetchedWhole(url)) return RequesterDownload::Plain(url);
    return RequesterDownload::Cached(url, engine::BundleCache::VersionHash(1));
}

void ResourceWebRequester::OnDownloadEnded(RequesterDownload& download) {
    (void)download;
    if (Failed()) LogFailure();
}

void ResourceWebRequester::Update() {
    if (IsDone()) return;
    m_isOver = m_isLoadFinish;
    if (m_isOver && Failed()) LogFailure();
}

float ResourceWebRequester::Progress() const {
    if (IsDone()) return 1.0f;
    return m_download ? m_download->Progress() : 0.0f;
}

bool ResourceWebRequester::Failed() const { return !m_download || !m_download->Error().empty(); }

void ResourceWebRequester::LogFailure() const {
    velko::Logger::LogError("url: {0} error: {1}", url, m_download ? m_download->Error() : std::string("_www_null"));
}

engine::AssetBundle* ResourceWebRequester::assetbundle() { return m_download ? m_download->AssetBundle() : nullptr; }

std::span<const std::uint8_t> ResourceWebRequester::bytes() const {
    return m_download ? m_download->Bytes() : std::span<const std::uint8_t>();
}

std::string ResourceWebRequester::text() const { return m_download ? m_download->Text() : std::string(); }

std::optional<std::string> ResourceWebRequester::error() const {
    if (!m_download || m_download->Error().empty()) return std::nullopt;
    return m_download->Error();
}

void ResourceWebRequester::Release() {
    if (m_download) m_download->Dispose();
    m_download.reset();
    m_isOver = false;
    m_isLoadFinish = false;
}

void ResourceWebRequester::Dispose() {
    if (IsPooled()) return;
    Release();
    Pool().Recycle(this);
}

}  // namespace AssetBundles
