/*
 * Runs a plain download for an encoded bundle, decodes the body when the download ends and keeps
 * the opened bundle until Dispose. Objects come from one pool private to this class and go back to
 * it, so a handle is reused instead of destroyed.
 */
#include "client/assetbundles/EncryptedABWebRequester.h"

#include <vector>

#include "client/core/utility/GameUtility.h"
#include "engine/assets/AssetBundle.h"

namespace AssetBundles {

namespace {

HandlePool<EncryptedABWebRequester>& Pool() {
    static HandlePool<EncryptedABWebRequester> pool;
    return pool;
}

}  // namespace

EncryptedABWebRequester* EncryptedABWebRequester::GetEncryptedRequester() {
    // The constructor is private, so the lambda calls new itself; std::make_unique could not reach
    // it. It runs only when no released object is waiting.
    return Pool().Get(
        [](int sequence) { return std::unique_ptr<EncryptedABWebRequester>(new EncryptedABWebRequester(sequence)); });
}

void EncryptedABWebRequester::Recycle(EncryptedABWebRequester* creater) { Pool().Recycle(creater); }

std::size_t EncryptedABWebRequester::PooledCount() { return Pool().PooledCount(); }
// Counts objects made, not handed out: after two are made, both returned and one reused, this
// gives 2 and PooledCount gives 1.
int EncryptedABWebRequester::CreatedCount() { return Pool().Sequence(); }

std::shared_ptr<RequesterDownload> EncryptedABWebRequester::MakeDownload() { return RequesterDownload::Plain(url); }

void EncryptedABWebRequester::OnDownloadEnded(RequesterDownload& download) {
    if (Failed()) {
        LogFailure();
        return;
    }
    const std::span<const std::uint8_t> body = download.Bytes();
    std::optional<std::vector<std::uint8_t>> decoded = velko::GameUtility::DecodeAB({body.begin(), body.end()});
    // If decoding gives nothing, m_ab is left as it was and no bundle is opened.
    if (decoded) m_ab = engine::AssetBundle::LoadFromMemory(std::move(*decoded));
}

engine::AssetBundle* EncryptedABWebRequester::assetbundle() { return m_ab.Get(); }

void EncryptedABWebRequester::Dispose() {
    // Leaves early for a pooled object, so a repeated Dispose does not run Release again.
    if (IsPooled()) return;
    m_ab = nullptr;
    Release();
    Pool().Recycle(this);
}

}  // namespace AssetBundles
