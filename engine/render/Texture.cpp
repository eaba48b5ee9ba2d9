#include "engine/render/Texture.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace engine {
namespace {

// A texture may be made or freed off the main thread (bundle loads), hence the lock.
struct LiveTextures {
    std::mutex mutex;
    std::unordered_set<Texture*> all;
};

// Never destroyed: textures held by other statics go at exit in any order, after this would have.
LiveTextures& Live() {
    static LiveTextures* const live = new LiveTextures;
    return *live;
}

}  // namespace

Texture::Texture(int width, int height) : m_width(width), m_height(height) {
    LiveTextures& live = Live();
    const std::lock_guard lock(live.mutex);
    live.all.insert(this);
}

Texture::~Texture() {
    LiveTextures& live = Live();
    const std::lock_guard lock(live.mutex);
    live.all.erase(this);
}

std::vector<Texture*> Texture::GetAllLoaded() {
    LiveTextures& live = Live();
    const std::lock_guard lock(live.mutex);
    return {live.all.begin(), live.all.end()};
}

void Texture::CheckSize(int width, int height, const char* what) {
    if (width < 1 || height < 1)
        throw std::invalid_argument(std::string(what) + " size must be at least 1 x 1, got " + std::to_string(width) +
                                    " x " + std::to_string(height));
}

}  // namespace engine
