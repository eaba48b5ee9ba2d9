#pragma once
// The bundle container, little-endian throughout:
//   0   8  magic "GCBUNDLE"
//   8   2  format version (1)
//   10  2  flags (bit 0: scene bundle)
//   12  4  entry count N
//   16  .. N entries: u16 name length, name (UTF-8), u8 type code, u64 offset from the start, u64 length
//   ..  .. payloads, each starting at a multiple of 8
// Names are unique under ASCII-case-insensitive comparison. The reader checks every field with overflow-safe
// arithmetic and rejects a bundle it cannot trust as a whole (AssetBundleFormatError naming the fault).

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/NameIndex.h"

namespace engine {

enum class AssetType : std::uint8_t {
    TextAsset = 1,
    ObjectTemplate = 2,
    Texture = 3,
    Material = 4,
    ShaderReference = 5,
    ShaderVariantCollection = 6,
    Manifest = 7,
    AnimatorController = 8,
    TimelineAsset = 9,
    GenericObject = 10,
    Model = 11,
};

namespace bundleformat {
inline constexpr std::string_view Magic = "GCBUNDLE";
inline constexpr std::uint16_t Version = 1;
inline constexpr std::uint16_t FlagSceneBundle = 1;
inline constexpr std::size_t HeaderSize = 16;
inline constexpr std::size_t PayloadAlignment = 8;
// u16 name length + u8 type + u64 offset + u64 length, before the name bytes.
inline constexpr std::size_t EntryFixedSize = 2 + 1 + 8 + 8;
}  // namespace bundleformat

class AssetBundleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BundleEntry {
    std::string name;
    std::uint8_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct BundleTable {
    bool sceneBundle = false;
    std::vector<BundleEntry> entries;  // in file order
};

// The same with the names as views into the data (no copy).
struct BundleEntryView {
    std::string_view name;
    std::uint8_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};
struct BundleTableView {
    bool sceneBundle = false;
    std::vector<BundleEntryView> entries;
    NameIndex names;  // entry numbers by name, over the same views
};

// Reads and checks the header and the entry table; throws AssetBundleFormatError.
BundleTable ParseBundleTable(std::span<const std::uint8_t> data);
BundleTableView ParseBundleTableView(std::span<const std::uint8_t> data);
// The same from the first bytes of a file of `fileSize` bytes (head.size() <= fileSize): payloads are checked
// against the file's size. Throws BundleHeadTooShort when the table runs past the head but not past the file.
struct BundleHeadTooShort {
    std::size_t needed;  // bytes from the start that hold at least the next field
};
BundleTableView ParseBundleTableView(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// Type codes 1-11 are the known types; anything else loads as a generic object.
bool IsKnownAssetType(std::uint8_t code);
const char* AssetTypeName(std::uint8_t code);

// ASCII lower case (other bytes unchanged): the key under which names are compared.
std::string AsciiLower(std::string_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// A name that may be joined to a folder: not empty, not absolute (no leading '/' or '\', no drive letter), no
// "..", no NUL.
bool IsSafeRelativeName(std::string_view name);

}  // namespace engine
