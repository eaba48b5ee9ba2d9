/*
 * Copies one packaged bundle into persistent storage in a single coroutine: check the names,
 * download, decode, write. A failing step reports through Fail, and the paths then meet again by
 * setting isDecodeOver, which callers poll through IsOver. The flag says that the copy has ended,
 * not that it worked; only the callback carries the error.
 */
#include "client/launch/WWWFile.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/utility/GameUtility.h"
#include "engine/base/Debug.h"
#include "engine/web/Download.h"

using AssetBundles::AssetBundleUtility;
using velko::GameUtility;

WWWFile::WWWFile(int abCompressType, std::string srcABName, std::string destABName)
    : m_abCompressType(abCompressType), m_srcABName(std::move(srcABName)), m_destABName(std::move(destABName)) {}

void WWWFile::Fail(const ErrorCallBack& errorCallBack, const std::string& error) const {
    if (!errorCallBack) return;
    try {
        errorCallBack(error);
    } catch (const std::exception& e) {
        // The copy must still end, or its pump would wait for it for ever.
        engine::Debug::LogException(e);
    }
}

engine::Routine WWWFile::Load(ErrorCallBack errorCallBack) {
    // Both names become paths below, so they are checked before an address is built or a file is
    // deleted.
    if (m_srcABName.empty() || m_destABName.empty() || !AssetBundleUtility::IsSafeBundleName(m_srcABName) ||
        !AssetBundleUtility::IsSafeBundleName(m_destABName)) {
        Fail(errorCallBack, "unsafe bundle name: " + m_srcABName + " -> " + m_destABName);
        isDecodeOver = true;
        co_return;
    }
    const std::string address = AssetBundleUtility::GetStreamingAssetsFilePath(m_srcABName);
    const std::string destination = AssetBundleUtility::GetPersistentDataPath(m_destABName);
    auto download = std::make_unique<engine::Download>(address);
    co_await *download;

    std::string error = download->Error();
    // A download that succeeds with no bytes counts as a failure, so the decoder is not run on
    // empty input.
    if (error.empty() && download->Bytes().empty()) error = "bytes length 0";
    if (!error.empty()) {
        engine::Debug::Log("ABBytes length is 0, url : " + address + ", error : " + error +
                           ", abName : " + m_srcABName);
        GameUtility::SafeDeleteFile(destination);
        Fail(errorCallBack, error);
    } else {
        const std::string& bytes = download->Bytes();
        // Copied out before Dispose, because the reference may point into the download's own
        // buffer. The decoder then takes the copy by move.
        std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        download->Dispose();
        std::optional<std::vector<std::uint8_t>> decoded = GameUtility::DecodeAB(std::move(raw));
        if (!decoded) {
            const std::string message = "could not decode bundle " + m_srcABName;
            engine::Debug::Log("ABBytes length is 0, url : " + address + ", error : " + message +
                               ", abName : " + m_srcABName);
            GameUtility::SafeDeleteFile(destination);
            Fail(errorCallBack, message);
        } else {
            const std::string message = GameUtility::SafeWriteAllBytesForDecode(destination, *decoded);
            if (!message.empty()) Fail(errorCallBack, message);
        }
    }
    // Needed for the download-error branch, which has not disposed yet; after a decode attempt
    // this is a second call.
    download->Dispose();
    isDecodeOver = true;
}
