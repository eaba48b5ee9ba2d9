#include "engine/render/Texture.h"

#include <stdexcept>
#include <string>

namespace engine {

Texture::Texture(int width, int height) : m_width(width), m_height(height) {}

void Texture::CheckSize(int width, int height, const char* what) {
    if (width < 1 || height < 1)
        throw std::invalid_argument(std::string(what) + " size must be at least 1 x 1, got " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

}  // namespace engine
