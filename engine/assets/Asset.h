#pragma once

#include <string>

namespace engine {

// Base of the assets loaded by path (texts, textures, sprites, clips, templates). Assets are shared
// (std::shared_ptr) and immutable once loaded, except templates, which stay editable.
class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    // The asset's name: its file name without extension, or the name given at creation.
    const std::string& name() const { return name_; }
    // Renames the asset (run-time assets).
    void SetName(std::string name) { name_ = std::move(name); }
    // The resource path it was loaded from ("Sounds/Effects/Click"), empty for run-time assets.
    const std::string& resourcePath() const { return resourcePath_; }
    // Records where the asset came from; the asset store calls it.
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

protected:
    explicit Asset(std::string name = {}) : name_(std::move(name)) {}

private:
    std::string name_;
    std::string resourcePath_;
};

} // namespace engine
