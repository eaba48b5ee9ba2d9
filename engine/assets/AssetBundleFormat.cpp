/*
 * Reads a bundle's header and entry table and checks them before any payload is used. A cursor
 * walks the bytes and throws when a read goes past them, with one exception if the file holds more
 * bytes and another if the file itself ends. The parser collects the entries and their name index
 * as views into the caller's bytes, then checks the payload ranges once the end of the table is
 * known. ParseBundleTable copies the names instead, so its result can outlive the bytes.
 */
#include "engine/assets/AssetBundleFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/Utf.h"

namespace engine {

namespace {

// Keeps m_pos at or below the size of the data, because Need runs before every move. Remaining()
// relies on this, as its subtraction would wrap otherwise.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> data, std::uint64_t fileSize) : m_data(data), m_fileSize(fileSize) {}

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_data.size() - m_pos; }

    template <class T>
    T Read(const char* what) {
        Need(sizeof(T), what);
        T v;
        // Copied and not read through a cast pointer, because a field that follows a name of
        // arbitrary length may not be aligned for its type.
        std::memcpy(&v, m_data.data() + m_pos, sizeof(T));  // the format and the host are little-endian
        m_pos += sizeof(T);
        return v;
    }
    std::string_view Bytes(std::size_t n, const char* what) {
        Need(n, what);
        std::string_view out(reinterpret_cast<const char*>(m_data.data()) + m_pos, n);
        m_pos += n;
        return out;
    }

private:
    // Tells a short read from a short file. Reading 8 bytes at 4092 with 4096 at hand needs 4100:
    // a file of 10000 bytes gives BundleHeadTooShort with 4100, while a file of 4096 bytes gives
    // the format error.
    void Need(std::size_t n, const char* what) const {
        if (n <= Remaining()) return;
        if (m_pos + n <= m_fileSize) throw BundleHeadTooShort{m_pos + n};
        throw AssetBundleFormatError(std::string("truncated ") + what + " at offset " + std::to_string(m_pos));
    }

    std::span<const std::uint8_t> m_data;
    std::uint64_t m_fileSize;
    std::size_t m_pos = 0;
};

static_assert(std::endian::native == std::endian::little, "the bundle reader assumes a little-endian host");

// Names are nearly always ASCII; only other text needs the full check.
bool IsUtf8(std::string_view name) {
    // Eight bytes at a time: any high bit means a non-ASCII byte.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, sizeof word);
        high |= word;
    }
    // Takes the bytes left over after the full words: a name of 11 bytes is one word and three
    // single bytes. They land in the lowest byte of high, which the mask below also covers.
    for (; i < name.size(); ++i) high |= static_cast<unsigned char>(name[i]);
    return (high & 0x8080808080808080ull) == 0 || IsValidUtf8(name);
}

// The name is sanitised because it may be the very text reported as not being UTF-8.
std::string Label(std::size_t index, std::string_view name) {
    return "entry " + std::to_string(index) + " '" + SanitizeUtf8(name) + "'";
}

}  // namespace

BundleTableView ParseBundleTableView(std::span<const std::uint8_t> data) {
    // Giving the data's own size as the file size means a short read is reported as truncation and
    // BundleHeadTooShort cannot arise.
    return ParseBundleTableView(data, data.size());
}

BundleTableView ParseBundleTableView(std::span<const std::uint8_t> data, std::uint64_t fileSize) {
    using namespace bundleformat;
    // Checked on the raw bytes ahead of the cursor, so input shorter than the magic is reported as
    // not being a bundle and not as truncated.
    if (data.size() < Magic.size() || std::memcmp(data.data(), Magic.data(), Magic.size()) != 0)
        throw AssetBundleFormatError("bad magic (not an asset bundle)");
    Cursor in(data, fileSize);
    in.Bytes(Magic.size(), "magic");
    const auto version = in.Read<std::uint16_t>("header");
    if (version != Version) throw AssetBundleFormatError("unknown format version " + std::to_string(version));
    const auto flags = in.Read<std::uint16_t>("header");
    // A bit with no known meaning is an error, so a container that relies on one is refused and
    // not misread.
    if ((flags & ~FlagSceneBundle) != 0) throw AssetBundleFormatError("unknown flags " + std::to_string(flags));
    const auto count = in.Read<std::uint32_t>("header");

    BundleTableView table;
    table.sceneBundle = (flags & FlagSceneBundle) != 0;
    // Never trust the count for an allocation: each entry needs at least its fixed part.
    table.entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, (fileSize - in.Position()) / EntryFixedSize)));
    NameIndex& names = table.names;
    // Follows the bounded reservation above. A count of 4000000000 in a file of 1000 bytes
    // reserves room for at most 1000 / EntryFixedSize entries, and the loop then fails when the
    // bytes run out.
    names.Reserve(table.entries.capacity());
    try {
        for (std::uint32_t i = 0; i < count; ++i) {
            BundleEntryView e;
            const std::size_t nameLength = in.Read<std::uint16_t>("entry table");
            e.name = in.Bytes(nameLength, "entry name");
            e.type = in.Read<std::uint8_t>("entry table");
            e.offset = in.Read<std::uint64_t>("entry table");
            e.length = in.Read<std::uint64_t>("entry table");
            if (e.name.empty()) throw AssetBundleFormatError("entry " + std::to_string(i) + " has an empty name");
            if (!IsUtf8(e.name)) throw AssetBundleFormatError(Label(i, e.name) + ": name is not UTF-8");
            if (e.type == 0) throw AssetBundleFormatError(Label(i, e.name) + ": type code 0");
            // The number stored is the entry's position in table.entries, since each pass adds one
            // entry or throws. AssetBundle::FindEntry depends on that match.
            if (!names.Insert(e.name, i))
                throw AssetBundleFormatError(Label(i, e.name) + ": duplicate name (names are compared ignoring case)");
            table.entries.push_back(e);
        }
    } catch (BundleHeadTooShort& tooShort) {
        // The writer puts the first payload right after the table: asking for the bytes up to it asks once.
        if (!table.entries.empty())
            tooShort.needed = static_cast<std::size_t>(
                std::max<std::uint64_t>(tooShort.needed, std::min(table.entries.front().offset, fileSize)));
        // Caught by reference, so the raised figure travels on with the same exception. With 4100
        // needed, a first payload at 20000 and a file of 50000, the caller is asked for 20000. The
        // offset is capped at the file size because it has not been checked yet.
        throw;
    }
    // The payload checks wait until here because the end of the table is known only after the last
    // entry.
    const std::uint64_t tableEnd = in.Position();
    const std::uint64_t size = fileSize;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        // In a file of 800 bytes, offset 8 with a length of 2^64 - 1 fails because the length
        // exceeds 792, whereas the plain sum would wrap to 7. An empty payload at offset 800
        // passes this check.
        const BundleEntryView& e = table.entries[i];
        // offset + length <= size, written so that it cannot wrap.
        if (e.offset > size || e.length > size - e.offset)
            throw AssetBundleFormatError(Label(i, e.name) + ": payload [" + std::to_string(e.offset) + ", +" +
                                         std::to_string(e.length) + ") lies outside the file of " +
                                         std::to_string(size) + " bytes");
        if (e.offset < tableEnd) throw AssetBundleFormatError(Label(i, e.name) + ": payload overlaps the entry table");
        if (e.offset % PayloadAlignment != 0)
            throw AssetBundleFormatError(Label(i, e.name) + ": payload offset " + std::to_string(e.offset) +
                                         " is not a multiple of 8");
    }
    return table;
}

BundleTable ParseBundleTable(std::span<const std::uint8_t> data) {
    BundleTableView view = ParseBundleTableView(data);
    BundleTable table;
    table.sceneBundle = view.sceneBundle;
    table.entries.reserve(view.entries.size());
    for (const BundleEntryView& e : view.entries)
        table.entries.push_back({std::string(e.name), e.type, e.offset, e.length});
    return table;
}

// The range goes together with the switch below, and a new code needs both. The table parser does
// not call this: an entry with code 12 still opens and is loaded as a JsonAsset.
bool IsKnownAssetType(std::uint8_t code) { return code >= 1 && code <= 11; }

const char* AssetTypeName(std::uint8_t code) {
    switch (code) {
        case 1: return "text asset";
        case 2: return "object template";
        case 3: return "texture";
        case 4: return "material";
        case 5: return "shader reference";
        case 6: return "shader-variant collection";
        case 7: return "manifest";
        case 8: return "animator controller";
        case 9: return "timeline asset";
        case 10: return "generic object";
        case 11: return "model";
        default: return "unknown type";
    }
}

// Changes the letters A to Z by arithmetic and uses no locale, so the bytes of multi-byte UTF-8
// characters stay as they are.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Folds one character at a time and allocates nothing. Letters outside ASCII must match exactly,
// so "É" and "é" count as different.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Refuses an empty name, a leading slash or backslash, a colon in second place as in "C:x", and an
// embedded null character. It looks at the text alone and does not touch the file system.
bool IsSafeRelativeName(std::string_view name) {
    if (name.empty()) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // Matches two dots in any position, so "a..b" is refused as well as "../x".
    if (name.find("..") != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    return true;
}

}  // namespace engine
