/*
 * Strips one leading UTF-8 byte-order mark as a view into the caller's bytes; inputs under three
 * bytes pass unchanged.
 */
#include "engine/web/DownloadHandler.h"

namespace engine {

std::string_view WithoutBom(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
    return bytes;
}

std::string DownloadHandler::Text() const { return std::string(WithoutBom(Data())); }

}  // namespace engine
