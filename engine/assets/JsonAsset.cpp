#include "engine/assets/JsonAsset.h"

#include "engine/assets/AssetBundleFormat.h"

namespace engine {

JsonAsset::JsonAsset(std::uint8_t typeCode, std::string text, nlohmann::json json)
    : m_typeCode(typeCode), m_text(std::move(text)), m_json(std::move(json)) {}

AnimatorControllerAsset::AnimatorControllerAsset(std::string text, nlohmann::json json)
    : JsonAsset(static_cast<std::uint8_t>(AssetType::AnimatorController), std::move(text), std::move(json)) {}

TimelineAssetData::TimelineAssetData(std::string text, nlohmann::json json)
    : JsonAsset(static_cast<std::uint8_t>(AssetType::TimelineAsset), std::move(text), std::move(json)) {}

}  // namespace engine
