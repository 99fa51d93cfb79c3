#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture2D;

// GPU copies of the textures UI images draw: uploaded on first use and again when the texture's
// version changes, dropped once the texture is gone. Needs the GL context current in every call.
class UiTextureCache {
public:
    UiTextureCache() = default;
    ~UiTextureCache();
    UiTextureCache(const UiTextureCache&) = delete;
    UiTextureCache& operator=(const UiTextureCache&) = delete;

    // The GL texture name for `texture` (0 for an empty texture).
    unsigned Get(const std::shared_ptr<Texture2D>& texture);
    // Deletes the copies of textures that no longer exist.
    void Sweep();
    // Deletes every copy (before the context goes).
    void Release();

private:
    struct Entry {
        std::weak_ptr<Texture2D> owner;
        unsigned name = 0;
        uint32_t version = 0;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
};

} // namespace engine
