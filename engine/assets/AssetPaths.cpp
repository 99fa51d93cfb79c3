/*
 * Turns resource paths into files under the assets root and lists the resources in a folder. A
 * path is first checked as text, then looked up with each extension, and only where a link is
 * involved is the real location resolved and compared with the root. Find and List make the root
 * canonical and pass it on to FindIn and ListIn, which callers holding a canonical root can use
 * directly. A refused path throws AssetError, while something that is merely absent gives an empty
 * result.
 */
#include "engine/assets/AssetPaths.h"

#include "engine/assets/AssetError.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The path goes through Printable because a refused one may hold the very control characters it is
// refused for.
std::string Refused(std::string_view path, const std::string& why) {
    return "refused path '" + AssetPaths::Printable(path) + "': " + why;
}

} // namespace

std::string AssetPaths::CheckSyntax(std::string_view path, bool allowEmpty) {
    if (path.empty())
        return allowEmpty ? std::string() : "empty resource path";
    if (path.find('\0') != std::string_view::npos)
        return "it holds a NUL character";
    if (path.find('\\') != std::string_view::npos)
        return "use '/' between folders, not '\\'";
    if (path.front() == '/' || path.front() == '~')
        return "absolute paths are not allowed; paths are relative to the assets folder";
    // The loop also runs when start equals the size, so a trailing slash is caught: "Sounds/"
    // leaves an empty last segment and is refused.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view seg = path.substr(start, end - start);
        // Refused even where the path would come back inside: one spelling per resource.
        if (seg == "..")
            return "'..' is not allowed in resource paths";
        if (seg.empty() || seg == ".")
            return "empty or '.' folder names are not allowed";
        start = end + 1;
    }
    return {};
}

std::string AssetPaths::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Without the cast, bytes above 0x7F could be negative where char is signed, and UTF-8
        // text would be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            // Room for four characters and the terminator: a newline becomes \x0A.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
    return out;
}

// Compares whole path components, so "/assets2/a" is not inside "/assets" although the text begins
// alike. Nothing is resolved here, so both paths must already be canonical. The root counts as
// inside itself.
bool AssetPaths::IsInside(const fs::path& root, const fs::path& file) {
    auto r = root.begin(), f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (r->empty() && std::next(r) == root.end())
            break; // a trailing separator
        if (f == file.end() || *r != *f)
            return false;
    }
    return true;
}

fs::path AssetPaths::Canonical(const fs::path& root) {
    std::error_code ec;
    fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec)
        throw AssetError("the assets folder '" + root.string() + "' cannot be read: " + ec.message());
    return canonicalRoot;
}

std::optional<fs::path> AssetPaths::Find(const fs::path& root, std::string_view path,
                                         const std::vector<std::string>& extensions) {
    // Checked before the root is resolved, so a bad path is reported as such even when the root
    // cannot be read.
    if (std::string why = CheckSyntax(path); !why.empty())
        throw AssetError(Refused(path, why));
    return FindIn(Canonical(root), path, extensions);
}

std::optional<fs::path> AssetPaths::FindIn(const fs::path& canonicalRoot, std::string_view path,
                                           const std::vector<std::string>& extensions) {
    if (std::string why = CheckSyntax(path); !why.empty())
        throw AssetError(Refused(path, why));
    std::error_code ec;
    for (const std::string& ext : extensions) {
        // The extension is appended as text, so a dot already in the name stays: "Map.v2" with
        // ".png" becomes "Map.v2.png".
        const fs::path candidate = canonicalRoot / (std::string(path) + ext);
        // Looks at the entry itself without following a link, which is what lets a link be noticed
        // below.
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (ec || !fs::exists(status))
            continue;
        // The root is canonical and the segments are plain names, so without a link on the way the
        // candidate is its own canonical path.
        bool linked = fs::is_symlink(status);
        // Climbs from the file's folder to the root and stops at the first link. For
        // "Sounds/Effects/Click" it looks at Effects, then Sounds.
        for (fs::path dir = candidate.parent_path();
             !linked && dir != canonicalRoot && IsInside(canonicalRoot, dir); dir = dir.parent_path())
            linked = fs::is_symlink(fs::symlink_status(dir, ec));
        if (!linked) {
            if (fs::is_regular_file(status))
                return candidate;
            continue;
        }
        // This query follows links, so one with no target, or leading to a folder, is passed over
        // and the next extension is tried.
        if (!fs::is_regular_file(candidate, ec))
            continue;
        const fs::path file = fs::canonical(candidate, ec);
        if (ec)
            continue;
        // A link leading out of the root ends the search with an error instead of trying the
        // remaining extensions.
        if (!IsInside(canonicalRoot, file))
            throw AssetError(Refused(path, "it leads outside the assets folder (through a link)"));
        return file;
    }
    return std::nullopt;
}

std::vector<std::string> AssetPaths::List(const fs::path& root, std::string_view folder,
                                          const std::vector<std::string>& extensions) {
    if (std::string why = CheckSyntax(folder, true); !why.empty())
        throw AssetError(Refused(folder, why));
    return ListIn(Canonical(root), folder, extensions);
}

std::vector<std::string> AssetPaths::ListIn(const fs::path& canonicalRoot, std::string_view folder,
                                            const std::vector<std::string>& extensions) {
    if (std::string why = CheckSyntax(folder, true); !why.empty())
        throw AssetError(Refused(folder, why));
    std::error_code ec;
    // A folder that does not exist gives an empty list, not an error. The canonical form serves
    // only for this check and the one against the root.
    const fs::path dir = fs::canonical(canonicalRoot / std::string(folder), ec);
    if (ec || !fs::is_directory(dir))
        return {};
    if (!IsInside(canonicalRoot, dir))
        throw AssetError(Refused(folder, "it leads outside the assets folder (through a link)"));
    std::vector<std::string> out;
    // Walks the real folder (not canonical) paths so resource paths keep the names content uses.
    const fs::path start = folder.empty() ? canonicalRoot : canonicalRoot / std::string(folder);
    // Linked subfolders are not entered, as is the iterator's default. An error while advancing
    // ends the walk and keeps what was found so far.
    for (auto it = fs::recursive_directory_iterator(start, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string fileName = it->path().filename().string();
        for (const std::string& ext : extensions) {
            // The name must be longer than the extension, so a file called just ".json" is no
            // resource.
            if (fileName.size() <= ext.size() ||
                fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
                continue;
            const std::string stem = fileName.substr(0, fileName.size() - ext.size());
            if (stem.find('.') != std::string::npos)
                continue;
            // For "Sounds/Effects/Click.wav" under the root this gives "Sounds/Effects/Click",
            // with '/' on every platform.
            fs::path rel = it->path().lexically_relative(canonicalRoot).parent_path() / stem;
            out.push_back(rel.generic_string());
            break;
        }
    }
    // Directory order is unspecified, so sorting makes the result repeatable. It also brings equal
    // paths together, as unique needs: "X.png" and "X.jpg" both give "X", which is kept once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace engine
