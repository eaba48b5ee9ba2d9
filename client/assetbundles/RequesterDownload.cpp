/*
 * Supplies the three kinds of download a requester can wait on, behind one interface: a one-shot
 * transfer, a fetch through the versioned bundle cache, and a refusal that never touches the
 * network. The factories at the end are the only way to the concrete classes, which stay private
 * here. A caller polls IsDone, reads Error and then takes the bytes or the bundle.
 */
#include "client/assetbundles/RequesterDownload.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleCache.h"
#include "engine/base/Object.h"
#include "engine/web/Download.h"

namespace AssetBundles {

namespace {

// Gives a view, not a copy: it is valid only as long as the string it was made from is alive and
// unchanged.
std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class PlainDownload final : public RequesterDownload {
public:
    // The base is initialised first and copies url; only then is the string moved into the
    // download. The same order holds in CachedDownload.
    explicit PlainDownload(std::string url) : RequesterDownload(url), m_download(std::move(url)) {}

    bool IsDone() const override { return m_download.IsDone(); }
    float Progress() const override { return m_download.Progress(); }
    const std::string& Error() const override { return m_download.Error(); }
    std::span<const std::uint8_t> Bytes() const override { return AsBytes(m_download.Bytes()); }
    std::string Text() const override { return m_download.Text(); }
    engine::AssetBundle* AssetBundle() override {
        // Opens the bundle on the first call after a successful end. Earlier calls return null
        // without setting m_opened, so a later one can still open it.
        if (!m_opened && m_download.IsDone() && m_download.Error().empty()) {
            // Set before the outcome is known, so a body that is not a bundle is tried once and
            // not again on each call.
            m_opened = true;
            m_bundle = engine::AssetBundle::LoadFromMemory(Bytes());
        }
        return m_bundle.Get();
    }
    // Leaves m_bundle alone, so a bundle opened earlier can still be obtained afterwards.
    void Dispose() override { m_download.Dispose(); }

private:
    engine::Download m_download;
    engine::Ref<engine::AssetBundle> m_bundle;
    bool m_opened = false;
};

// Through the versioned cache: the body is stored there and only the opened bundle is offered.
class CachedDownload final : public RequesterDownload {
public:
    CachedDownload(std::string url, const engine::Hash128& version)
        : RequesterDownload(url), m_request(engine::BundleCache::Current().LoadFromCacheOrDownload(std::move(url), version)) {}

    bool IsDone() const override { return m_request->IsDone(); }
    // Reports exactly 1 once the request is done, whatever fraction it last gave, and also when it
    // ended with an error.
    float Progress() const override { return m_request->IsDone() ? 1.0f : m_request->GetProgress(); }
    const std::string& Error() const override { return m_request->GetError(); }
    std::span<const std::uint8_t> Bytes() const override { return {}; }
    std::string Text() const override { return {}; }
    engine::AssetBundle* AssetBundle() override { return m_request->IsDone() ? m_request->GetAssetBundle() : nullptr; }
    void Dispose() override { m_request->Dispose(); }

private:
    std::shared_ptr<engine::BundleCacheRequest> m_request;
};

// Stands in for a download that must not start. It is done from the outset with its error set, so
// a caller follows its usual failure path without a special case.
class RefusedDownload final : public RequesterDownload {
public:
    RefusedDownload(std::string url, std::string error) : RequesterDownload(std::move(url)), m_error(std::move(error)) {}

    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0f; }
    const std::string& Error() const override { return m_error; }
    std::span<const std::uint8_t> Bytes() const override { return {}; }
    std::string Text() const override { return {}; }
    engine::AssetBundle* AssetBundle() override { return nullptr; }
    void Dispose() override {}

private:
    std::string m_error;
};

}  // namespace

std::shared_ptr<RequesterDownload> RequesterDownload::Plain(std::string url) {
    return std::make_shared<PlainDownload>(std::move(url));
}

std::shared_ptr<RequesterDownload> RequesterDownload::Cached(std::string url, engine::Hash128 version) {
    return std::make_shared<CachedDownload>(std::move(url), version);
}

std::shared_ptr<RequesterDownload> RequesterDownload::Refused(std::string url, std::string error) {
    return std::make_shared<RefusedDownload>(std::move(url), std::move(error));
}

}  // namespace AssetBundles
