#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resource paths from content resolved inside the assets root only. A path is relative, uses '/',
// and has no empty, "." or ".." segment; the file found must also lie inside the root once
// symlinks are followed, so nothing in content can read outside the assets folder.
class AssetPaths {
public:
    // Empty when `path` is an acceptable resource path, else the reason it is refused.
    static std::string CheckSyntax(std::string_view path, bool allowEmpty = false);
    // True when canonical `file` lies inside canonical `root`.
    // `text` with control characters (an embedded NUL, a newline) written as \xNN, for messages.
    static std::string Printable(std::string_view text);
    static bool IsInside(const std::filesystem::path& root, const std::filesystem::path& file);
    // The first existing regular file `root/path+ext` for the extensions, canonical; nullopt when
    // none exists. Throws AssetError when the path is refused or leads outside the root.
    static std::optional<std::filesystem::path> Find(const std::filesystem::path& root, std::string_view path,
                                                     const std::vector<std::string>& extensions);
    // Find under a root already made canonical (Canonical): a missing candidate costs one status
    // call, and links are followed only along paths that exist.
    static std::optional<std::filesystem::path> FindIn(const std::filesystem::path& canonicalRoot,
                                                       std::string_view path,
                                                       const std::vector<std::string>& extensions);
    // The canonical form of the assets root. Throws AssetError when it cannot be read.
    static std::filesystem::path Canonical(const std::filesystem::path& root);
    // Resource paths (without extension) of the files under `folder` with one of the extensions,
    // searched recursively. A name holding a '.' before the extension does not count, so
    // "Map.prefab.json" is no ".json" text. Throws AssetError when the folder is refused.
    static std::vector<std::string> List(const std::filesystem::path& root, std::string_view folder,
                                         const std::vector<std::string>& extensions);
    // List under a root already made canonical (Canonical).
    static std::vector<std::string> ListIn(const std::filesystem::path& canonicalRoot,
                                           std::string_view folder,
                                           const std::vector<std::string>& extensions);
};

} // namespace engine
