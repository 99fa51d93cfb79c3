#pragma once

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetKind.h"
#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class TemplateReadAhead;

// Why AssetStore::Load gave nothing, for a caller that reports the failure itself.
struct AssetLoadFailure {
    // True when the file exists (it is malformed or refers back to itself), false when it is
    // missing or its path is refused.
    bool found = false;
    // What went wrong, naming the file; control characters already escaped.
    std::string reason;
    // The same unchanged file failed before, and that failure was reported then.
    bool reportedBefore = false;
};

// The current engine's cache of loaded assets, keyed by resource path and type. It lives as long
// as its engine, so templates die before the objects they hold; Resources is its static front.
class AssetStore final : public EngineSystem {
public:
    AssetStore();
    ~AssetStore() override;

    // The store of the current engine (added on first use); nullptr without an engine.
    static AssetStore* Current();

    // The cached or freshly loaded asset at `path`, or nullptr after logging why (missing,
    // refused, malformed). A path being loaded that is asked for again is a circular reference.
    std::shared_ptr<void> Load(const AssetKind& kind, std::string_view path, bool logMissing = true);
    // The same, logging nothing: on failure `failure` says why, so the caller reports it once.
    std::shared_ptr<void> Load(const AssetKind& kind, std::string_view path, AssetLoadFailure& failure);
    // Every asset of the kind under `folder` (recursively), sorted by name then path; bad files are
    // logged and skipped.
    std::vector<std::pair<std::string, std::shared_ptr<void>>> LoadAll(const AssetKind& kind,
                                                                       std::string_view folder);
    // Drops `asset` from the cache; false when it was not cached.
    bool Unload(const void* asset);
    // Drops every cached asset that nothing else holds; returns how many went.
    int UnloadUnused();
    // The resource path `asset` was loaded from, or empty.
    std::string PathOf(const void* asset) const;
    // Number of cached assets.
    size_t size() const { return cache_.size(); }
    // Starts reading and parsing, on worker threads, the templates `document` names, so that their
    // loads find them parsed (a scene's templates, while the scene is built).
    void ReadAheadTemplatesNamedIn(const nlohmann::json& document);
    // The document of template `file` read ahead from the same bytes, or nullopt; rethrows the
    // parse error it met.
    std::optional<nlohmann::json> TakeReadAhead(const AssetFile& file);
    // Starts reading and parsing scene `name` on worker threads (then the templates it names).
    void ReadAheadScene(const std::string& name);
    // The document of scene `name` read ahead from `file` with the same bytes, or nullopt;
    // rethrows the parse error it met.
    std::optional<nlohmann::json> TakeReadAheadScene(const std::string& name,
                                                     const std::filesystem::path& file,
                                                     std::string_view bytes, const std::string& displayName);
    // Drops everything.
    void Clear();
    void Shutdown() override { Clear(); }

private:
    using Key = std::pair<std::string, std::type_index>;
    // The canonical assets root, made once per root rather than once per lookup.
    const std::filesystem::path& CanonicalRoot();
    // Load, with failures logged (missing ones only when `logMissing`) or, with `failure`, handed back.
    std::shared_ptr<void> LoadOrReport(const AssetKind& kind, std::string_view path, bool logMissing,
                                       AssetLoadFailure* failure);
    // The read-ahead workers (made on first use) and the canonical root in `root`; nullptr when
    // the root cannot be read.
    TemplateReadAhead* ReadAhead(std::filesystem::path& root);

    std::map<Key, std::shared_ptr<void>> cache_;
    std::filesystem::path root_;          // the root canonicalRoot_ was made from
    std::filesystem::path canonicalRoot_; // empty until made
    std::set<Key> loading_;
    // A file's size and modification time, to tell an edited file from the one that failed.
    using FileStamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
    static FileStamp Stamp(const std::filesystem::path& file);
    struct Broken {
        std::filesystem::path file;
        FileStamp stamp;
        std::string reason;
    };
    std::map<Key, Broken> broken_; // files found but not loadable (already reported)
    std::unique_ptr<TemplateReadAhead> readAhead_;
};

} // namespace engine
