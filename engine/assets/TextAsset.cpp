#include "engine/assets/TextAsset.h"

#include <stdexcept>

#include "engine/base/Utf.h"

namespace engine {

TextAsset::TextAsset(std::string bytes) {
    auto owned = std::make_shared<const std::string>(std::move(bytes));
    m_data = reinterpret_cast<const std::uint8_t*>(owned->data());
    m_size = owned->size();
    m_owner = std::move(owned);
}

TextAsset::TextAsset(std::shared_ptr<const void> owner, std::span<const std::uint8_t> bytes)
    : m_owner(std::move(owner)), m_data(bytes.data()), m_size(bytes.size()) {
    if (!m_owner && !bytes.empty()) throw std::invalid_argument("text asset bytes without an owner");
}

std::string_view TextAsset::GetText() const {
    return StripUtf8Bom(std::string_view(reinterpret_cast<const char*>(m_data), m_size));
}

}  // namespace engine
