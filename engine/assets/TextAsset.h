#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <string_view>

namespace engine {

// A text file (.json, .txt or .xml) loaded as it is.
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}

    // The whole file as UTF-8 text.
    const std::string& text() const { return text_; }
    // The file's bytes (the same storage as text()).
    std::string_view bytes() const { return text_; }

    // Extensions tried, in order, when loading by path.
    static constexpr const char* kExtensions[] = {".json", ".txt", ".xml"};

private:
    std::string text_;
};

} // namespace engine
