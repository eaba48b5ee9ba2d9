#include "engine/render/LineRenderer.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
void CheckIndex(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range("LineRenderer point " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<long long>(count) - 1));
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) throw std::invalid_argument("LineRenderer point count cannot be negative");
    m_positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    CheckIndex(index, m_positions.size());
    m_positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, m_positions.size());
    return m_positions[static_cast<std::size_t>(index)];
}

}  // namespace engine
