/*
 * Serves bytes from an owned string, from a view kept alive by a shared owner, or from a range of
 * an open file that Fill swaps for a buffer on first access. GetText goes through GetBytes, so
 * either call can trigger that one read.
 */
#include "engine/assets/TextAsset.h"

#include <stdexcept>

#include "engine/assets/SharedFileBytes.h"
#include "engine/base/Debug.h"
#include "engine/base/Utf.h"

namespace engine {

TextAsset::TextAsset(std::string bytes) {
    // Moved to the heap before its pointer is taken: a short string may keep its characters inside
    // the object, so moving it later would leave m_data dangling.
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    m_data = reinterpret_cast<const std::uint8_t*>(owned->data());
    m_size = owned->size();
    m_owner = std::move(owned);
}

TextAsset::TextAsset(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes)
    : m_owner(std::move(owner)), m_data(bytes.data()), m_size(bytes.size()) {
    if (!m_owner && !bytes.empty()) throw std::invalid_argument("text asset bytes without an owner");
}

TextAsset::TextAsset(std::shared_ptr<const SharedFile> file, std::uint64_t offset, std::size_t length)
    : m_size(length), m_file(std::move(file)), m_offset(offset) {
    if (!m_file) throw std::invalid_argument("text asset without its file");
}

void TextAsset::Fill() const {
    std::string error;
    auto bytes = m_file->Read(m_offset, m_size, error);
    // Dropped on failure too, so the read is tried only once.
    m_file.reset();
    if (!bytes) {
        Debug::LogError("text asset '" + GetName() + "' reads as empty: " + error);
        m_size = 0;
        return;
    }
    m_data = bytes->data.get();
    m_owner = std::move(bytes->data);
}

std::string_view TextAsset::GetText() const {
    const std::span<const std::uint8_t> bytes = GetBytes();
    return StripUtf8Bom(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
