#pragma once

#include <memory>
#include <string>

namespace engine {
class Font;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The fonts of one language: TrueType files for each text kind. A file that cannot be read
// logs an error once and the text keeps measuring with fallback metrics.
struct FontSetup {
    // The language code as the SDK's localisation uses it ("ja").
    std::string language;
    // Font file of the plain text elements.
    std::string font;
    // Font file of the rich text elements.
    std::string font_TMP;

    // The loaded font of a file (shared by every setup naming it); none for "".
    static std::shared_ptr<engine::Font> LoadFont(const std::string& path);

    // Declares the record.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
