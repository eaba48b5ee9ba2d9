#pragma once
// A requester for a bundle stored encoded: always a one-shot download, whose body is decoded with the build's
// bundle encoding and opened from memory. Its own pool and numbering, apart from ResourceWebRequester's.
// Lua reaches GetEncryptedRequester and Recycle besides the requester members. Main thread only.

#include <cstddef>

#include "client/assetbundles/ResourceWebRequester.h"
#include "engine/base/Object.h"

namespace AssetBundles {

class EncryptedABWebRequester final : public ResourceWebRequester {
public:
    static EncryptedABWebRequester* GetEncryptedRequester();
    static void Recycle(EncryptedABWebRequester* creater);

    engine::AssetBundle* assetbundle() override;
    void Dispose() override;

    // Native only.
    static std::size_t PooledCount();
    static int CreatedCount();

private:
    explicit EncryptedABWebRequester(int sequence) : ResourceWebRequester(sequence) {}

    std::shared_ptr<RequesterDownload> MakeDownload() override;
    void OnDownloadEnded(RequesterDownload& download) override;

    engine::Ref<engine::AssetBundle> m_ab;
};

}  // namespace AssetBundles
