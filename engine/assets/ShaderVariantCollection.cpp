#include "engine/assets/ShaderVariantCollection.h"

#include "engine/render/Shader.h"

namespace engine {

namespace {
std::int64_t g_totalWarmUps = 0;  // main thread only, like every asset
}

ShaderVariantCollection::ShaderVariantCollection(std::vector<std::string> shaderNames)
    : m_shaderNames(std::move(shaderNames)) {}

int ShaderVariantCollection::WarmUp() {
    ++m_warmUps;
    ++g_totalWarmUps;
    int found = 0;
    for (const std::string& name : m_shaderNames)
        if (Shader::Find(name)) ++found;
    return found;
}

std::int64_t ShaderVariantCollection::GetTotalWarmUpCount() { return g_totalWarmUps; }

}  // namespace engine
