#include "engine/render/ui/UiTextureCache.h"

#include "engine/assets/Texture2D.h"
#include "engine/render/detail/GlFunctions.h"

namespace engine {

UiTextureCache::~UiTextureCache() {
    // Release() ran while the context existed; names left now belong to a context already gone.
    entries_.clear();
}

unsigned UiTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() <
            static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4)
        return 0;
    Entry& e = entries_[texture.get()];
    // The same address may come back for a new texture after the old one died.
    if (e.name != 0 && (e.owner.expired() || e.owner.lock() != texture)) {
        glDeleteTextures(1, &e.name);
        e = Entry{};
    }
    if (e.name != 0 && e.version == texture->version())
        return e.name;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    if (e.name == 0)
        glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Rows are stored bottom first, which is what GL expects for v = 0 at the bottom.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    e.owner = texture;
    e.version = texture->version();
    return e.name;
}

void UiTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiTextureCache::Release() {
    for (auto& [key, e] : entries_)
        if (e.name != 0)
            glDeleteTextures(1, &e.name);
    entries_.clear();
}

} // namespace engine
