// Digests, time and platform queries of GameUtility.
#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "client/core/utility/GameUtility.h"
#include "engine/base/Utf.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"

namespace velko {

namespace {

// One MD5 computation through OpenSSL's digest interface.
class Md5 {
public:
    Md5() : m_ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), EVP_md5(), nullptr) != 1)
            throw std::runtime_error("MD5: the digest cannot be initialised");
    }
    void Update(const void* data, std::size_t size) {
        if (size > 0 && EVP_DigestUpdate(m_ctx.get(), data, size) != 1) throw std::runtime_error("MD5: update failed");
    }
    // 32 lower-case hex digits, first byte first.
    std::string HexDigest() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(m_ctx.get(), digest, &length) != 1) throw std::runtime_error("MD5: final failed");
        static constexpr char Hex[] = "0123456789abcdef";
        std::string out;
        out.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i) {
            out += Hex[digest[i] >> 4];
            out += Hex[digest[i] & 0x0F];
        }
        return out;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_ctx;
};

// A time field of one or two decimal digits no larger than max.
bool IsTimeField(const std::string& text, int max) {
    if (text.empty() || text.size() > 2) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= max;
}

}  // namespace

std::string GameUtility::GetMD5(std::string_view msg) {
    // One byte per character, as the startup service signs: ASCII as is, any other character (or an ill-formed
    // sequence) as one '?'.
    std::string ascii;
    ascii.reserve(msg.size());
    for (std::size_t pos = 0; pos < msg.size();) {
        const char32_t c = engine::NextCodePoint(msg, pos);
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    }
    Md5 md5;
    md5.Update(ascii.data(), ascii.size());
    return md5.HexDigest();
}

std::string GameUtility::GetBytesMD5(std::span<const std::uint8_t> inputBytes) {
    Md5 md5;
    md5.Update(inputBytes.data(), inputBytes.size());
    return md5.HexDigest();
}

std::string GameUtility::GetFileMD5(const std::string& file) {
    if (file.empty()) return "";
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(st) || std::filesystem::is_directory(st)) return "";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "GetFileMD5: cannot open '" + file + "'");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    Md5 md5;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "GetFileMD5: cannot read '" + file + "'");
        }
        if (n == 0) break;
        md5.Update(buffer, static_cast<std::size_t>(n));
    }
    return md5.HexDigest();
}

std::int64_t GameUtility::NowTimestamp() { return engine::Time::UnixTimeSeconds(); }

bool GameUtility::IsEditor() { return engine::Application::IsEditor(); }

void GameUtility::RegisterIOSNotification(double /*addDays*/, const std::string& hour, const std::string& min,
                                          const std::string& /*title*/, const std::string& /*msg*/) {
    // Nothing is scheduled on this platform, but a fire time that could not be read is still the caller's error.
    if (!IsTimeField(hour, 23) || !IsTimeField(min, 59))
        throw std::invalid_argument("RegisterIOSNotification: \"" + hour + ":" + min + "\" is not a valid time");
}

void GameUtility::CreateLoaclNotifiaction(std::chrono::system_clock::time_point /*fireDate*/,
                                          const std::string& /*title*/, const std::string& /*msg*/,
                                          bool /*isRepeatDay*/) {}

}  // namespace velko
