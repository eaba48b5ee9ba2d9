/*
 * Collects named payloads and lays them out as one container in memory. The Add overloads end in
 * AddRaw, which checks and copies each entry; Build then works out the offsets in a first pass and
 * writes bytes to match them in a second. WriteFile builds the whole container before it touches
 * the file.
 */
#include "engine/assets/AssetBundleWriter.h"

#include <stdexcept>

#include "engine/base/SafeFile.h"
#include "engine/base/Utf.h"

namespace engine {

namespace {

// Low byte first: 0x0102 with width 2 gives 02 01. Bits above width are dropped, so a name length
// must fit two bytes, which AddRaw ensures.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::size_t AlignUp(std::size_t n) {
    const std::size_t a = bundleformat::PayloadAlignment;
    // 21 becomes 28 / 8 * 8 = 24, and 24 stays 24.
    return (n + a - 1) / a * a;
}

}  // namespace

void AssetBundleWriter::Add(std::string name, AssetType type, std::span<const std::uint8_t> payload) {
    AddRaw(std::move(name), static_cast<std::uint8_t>(type), payload);
}

void AssetBundleWriter::Add(std::string name, AssetType type, std::string_view payload) {
    Add(std::move(name), type,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
}

void AssetBundleWriter::AddRaw(std::string name, std::uint8_t typeCode, std::span<const std::uint8_t> payload) {
    if (name.empty()) throw std::invalid_argument("bundle entry with an empty name");
    if (name.size() > 0xFFFF) throw std::invalid_argument("bundle entry name longer than 65535 bytes");
    if (!IsValidUtf8(name)) throw std::invalid_argument("bundle entry name is not UTF-8: " + SanitizeUtf8(name));
    if (typeCode == 0) throw std::invalid_argument("bundle entry '" + name + "' with type code 0");
    // Last of the checks, so a name rejected above leaves no key behind. "UI/A" and "ui/a" share a
    // key, while the entry keeps its own spelling.
    if (!m_keys.insert(AsciiLower(name)).second)
        throw std::invalid_argument("duplicate bundle entry name (compared ignoring case): " + name);
    m_entries.push_back({std::move(name), typeCode, {payload.begin(), payload.end()}});
}

std::vector<std::uint8_t> AssetBundleWriter::Build() const {
    using namespace bundleformat;
    std::size_t tableEnd = HeaderSize;
    // With one entry "a" of 3 bytes, the table ends at 16 + 19 + 1 = 36, the payload starts at 40,
    // and its end at 43 rounds up to a total of 48.
    for (const Pending& e : m_entries) tableEnd += EntryFixedSize + e.name.size();
    std::size_t total = AlignUp(tableEnd);
    std::vector<std::size_t> offsets;
    offsets.reserve(m_entries.size());
    for (const Pending& e : m_entries) {
        offsets.push_back(total);
        total = AlignUp(total + e.payload.size());
    }

    std::vector<std::uint8_t> out;
    out.reserve(total);
    for (char c : Magic) out.push_back(static_cast<std::uint8_t>(c));
    Put(out, Version, 2);
    Put(out, m_scene ? FlagSceneBundle : 0, 2);
    Put(out, m_entries.size(), 4);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Pending& e = m_entries[i];
        Put(out, e.name.size(), 2);
        out.insert(out.end(), e.name.begin(), e.name.end());
        Put(out, e.type, 1);
        Put(out, offsets[i], 8);
        Put(out, e.payload.size(), 8);
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Fills the gap up to the offset with zeros; this never cuts bytes off, because each
        // offset is at or past the end of what was written before.
        out.resize(offsets[i], 0);
        out.insert(out.end(), m_entries[i].payload.begin(), m_entries[i].payload.end());
    }
    out.resize(total, 0);
    return out;
}

void AssetBundleWriter::WriteFile(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> bytes = Build();
    std::string error;
    if (!WriteFileAtomically(file, bytes, error)) throw std::runtime_error("cannot write bundle: " + error);
}

}  // namespace engine
