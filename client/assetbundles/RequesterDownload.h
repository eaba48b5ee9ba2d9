#pragma once
// What a requester's routine waits on: a one-shot download of any address, or a fetch through the engine's
// versioned bundle cache. Both give an error text (empty on success), a progress fraction and the body opened as
// a bundle (once, then kept; null when the download failed or the body is not a bundle); a one-shot download also
// offers the body and its text, a fetch through the cache only the bundle.
// Shared between the requester and its running routine, so either may let go first. Main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/Hash128.h"

namespace engine {
class AssetBundle;
}

namespace AssetBundles {

class RequesterDownload {
public:
    static std::shared_ptr<RequesterDownload> Plain(std::string url);
    static std::shared_ptr<RequesterDownload> Cached(std::string url, engine::Hash128 version);
    // Done at once with the error: nothing is fetched.
    static std::shared_ptr<RequesterDownload> Refused(std::string url, std::string error);

    virtual ~RequesterDownload() = default;

    const std::string& Url() const { return m_url; }
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;
    virtual const std::string& Error() const = 0;
    virtual std::span<const std::uint8_t> Bytes() const = 0;
    virtual std::string Text() const = 0;
    virtual engine::AssetBundle* AssetBundle() = 0;
    // Stops a transfer in flight and frees the body; a bundle already opened stays open (its holder unloads it).
    virtual void Dispose() = 0;

protected:
    explicit RequesterDownload(std::string url) : m_url(std::move(url)) {}

private:
    std::string m_url;
};

}  // namespace AssetBundles
