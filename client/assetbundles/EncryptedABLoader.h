#pragma once
// Opens one encoded packaged bundle for Lua: the constructor starts a read of the packaged copy of the bundle's
// stored file (never the persistent one); assetBundle decodes the bytes and opens them, again on every read, so a
// caller reads it once. Lua reaches the constructor, isDone, error, assetBundle and Dispose. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
class Download;
}  // namespace engine

namespace velko {

class EncryptedABLoader {
public:
    explicit EncryptedABLoader(std::string_view assetbundleName);
    ~EncryptedABLoader();
    EncryptedABLoader(const EncryptedABLoader&) = delete;
    EncryptedABLoader& operator=(const EncryptedABLoader&) = delete;

    bool isDone() const;
    bool IsDone() const { return isDone(); }
    std::string error() const;
    // The decoded bundle, or null (with the engine-console error "ABBytes length is 0, url : ...") when the read
    // failed.
    engine::AssetBundle* assetBundle();
    void Dispose();

    const std::string& Url() const { return m_url; }

private:
    std::string m_url;
    std::unique_ptr<engine::Download> m_www;
    std::string m_refusal;  // set instead of a read for a name that may not be joined to the bundle root
    std::shared_ptr<const std::vector<std::uint8_t>> m_originBytes;
};

}  // namespace velko
