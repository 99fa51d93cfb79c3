/*
 * Loads assets by path and type, keeps one shared copy of each, and remembers the files that
 * failed. A load looks in the cache, then among the known failures, then guards against an asset
 * that refers to itself, and only then finds, reads and decodes the file. Decoding and destroying
 * an asset can both call back into the store, so the maps are brought into a consistent state
 * before either happens. Templates and scenes can also be requested ahead of time through a helper
 * created on the first request.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReadAhead.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

std::string ReadFile(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(displayName + ": cannot be opened");
    // Straight into the string, sized from the file, rather than through a string stream's copies.
    std::string bytes;
    std::error_code ec;
    // Only a hint for the allocation: if the size cannot be read, the loop below still reads the
    // whole file.
    if (const auto size = std::filesystem::file_size(file, ec); !ec)
        bytes.reserve(static_cast<size_t>(size));
    char chunk[65536];
    // A last, partial chunk makes read fail yet leaves its bytes in gcount. A file of 100000 bytes
    // gives 65536, then 34464 with the stream failed, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<size_t>(in.gcount()));
    // Reaching the end sets the fail bit as well, so only bad() tells a real read error.
    if (in.bad())
        throw AssetError(displayName + ": read error");
    return bytes;
}

// Lists the files looked for: "Icons/X" with .png and .jpg gives "Icons/X.png, Icons/X.jpg".
std::string Tried(std::string_view path, const AssetKind& kind) {
    std::string out;
    for (const auto& ext : kind.extensions)
        out += (out.empty() ? "" : ", ") + std::string(path) + ext;
    return out;
}

} // namespace

AssetStore::AssetStore() = default;
AssetStore::~AssetStore() {
    // Empties the cache while the members still exist, since a dying template may call back into
    // the store.
    Clear();
}

const std::filesystem::path& AssetStore::CanonicalRoot() {
    std::filesystem::path root = Resources::Root();
    // Resolved again only when the configured root changes. If that throws, both fields keep their
    // earlier values, so the next call with the new root tries again.
    if (canonicalRoot_.empty() || root != root_) {
        canonicalRoot_ = AssetPaths::Canonical(root); // throws, leaving nothing cached, when unreadable
        root_ = std::move(root);
    }
    return canonicalRoot_;
}

// Creates the store on first use and hands it to the engine. Without a current engine there is no
// store, and the result is null.
AssetStore* AssetStore::Current() {
    Engine* engine = Engine::Current();
    if (!engine)
        return nullptr;
    if (auto* store = engine->GetSystem<AssetStore>())
        return store;
    return engine->AddSystem(std::make_unique<AssetStore>());
}

AssetStore::FileStamp AssetStore::Stamp(const std::filesystem::path& file) {
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto time = std::filesystem::last_write_time(file, timeError);
    // A value that cannot be read is replaced by a fixed one, so taking a stamp does not throw,
    // even if the file has gone.
    return {sizeError ? 0 : size, timeError ? std::filesystem::file_time_type() : time};
}

std::shared_ptr<void> AssetStore::Load(const AssetKind& kind, std::string_view path, bool logMissing) {
    return LoadOrReport(kind, path, logMissing, nullptr);
}

std::shared_ptr<void> AssetStore::Load(const AssetKind& kind, std::string_view path,
                                       AssetLoadFailure& failure) {
    // Cleared first so that a caller can reuse the object; after a success it holds no old reason.
    // With this overload the failure goes to the caller and not to the log.
    failure = {};
    return LoadOrReport(kind, path, true, &failure);
}

std::shared_ptr<void> AssetStore::LoadOrReport(const AssetKind& kind, std::string_view path, bool logMissing,
                                               AssetLoadFailure* failure) {
    Key key{std::string(path), kind.type};
    if (auto it = cache_.find(key); it != cache_.end())
        return it->second;
    // A file that failed to load was reported then; unchanged, it is not read or reported again.
    if (auto it = broken_.find(key); it != broken_.end()) {
        // Same size and time as at the failure: the stored reason is handed back, marked as
        // reported before. If the file has changed, the entry is dropped and the load goes ahead.
        if (it->second.stamp == Stamp(it->second.file)) {
            if (failure) {
                failure->found = true;
                failure->reason = it->second.reason;
                failure->reportedBefore = true;
            }
            return nullptr;
        }
        broken_.erase(it);
    }
    // One report per failed load: to the log, or to the caller that names the asset in its own.
    bool found = false, missing = false;
    std::filesystem::path foundFile;
    // Captures by reference, so found, missing and foundFile must be set before it is called. Only
    // a file that was found is remembered as broken; a missing one is searched for again on the
    // next load.
    auto fail = [&](const std::string& reason) -> std::shared_ptr<void> {
        const std::string printable = AssetPaths::Printable(reason);
        if (!foundFile.empty() && !loading_.count(key))
            broken_[key] = {foundFile, Stamp(foundFile), printable};
        if (failure) {
            failure->found = found;
            failure->reason = printable;
        } else if (!missing || logMissing) {
            Log::Error("Resources: " + printable);
        }
        return nullptr;
    };
    // An asset enters the cache only after decoding, so one that names itself, directly or through
    // another, arrives here again. Without this check the loads would nest without end.
    if (loading_.count(key)) {
        // Only this nested load fails: the outer one may still succeed.
        found = true;
        return fail(kind.typeName + " '" + std::string(path) + "' refers back to itself");
    }
    const std::filesystem::path root = Resources::Root();
    try {
        const std::filesystem::path& canonicalRoot = CanonicalRoot();
        auto file = AssetPaths::FindIn(canonicalRoot, path, kind.extensions);
        missing = !file;
        if (!file)
            return fail("no " + kind.typeName + " at '" + std::string(path) + "' (looked for " +
                        Tried(path, kind) + " in " + root.string() + ")");
        found = true;
        foundFile = *file;
        AssetFile asset;
        asset.resourcePath = key.first;
        const size_t slash = key.first.rfind('/');
        // The last segment of the path: "Sounds/Effects/Click" is named "Click", and a path
        // without a slash is its own name.
        asset.name = slash == std::string::npos ? key.first : key.first.substr(slash + 1);
        asset.file = *file;
        asset.displayName = file->lexically_relative(canonicalRoot).generic_string();
        asset.bytes = ReadFile(asset.file, asset.displayName);

        // Marks the key for as long as the loader runs, as the loader may load further assets. It
        // has to be removed on every way out, or later loads of this asset would be refused as
        // referring to itself.
        loading_.insert(key);
        std::shared_ptr<void> loaded;
        try {
            loaded = kind.load(asset);
        } catch (...) {
            loading_.erase(key);
            throw;
        }
        loading_.erase(key);
        // A loader may also fail by returning null. That is treated like an exception, so the
        // cache holds no null assets.
        if (!loaded)
            return fail(asset.displayName + ": cannot be loaded as " + kind.typeName);
        cache_[key] = loaded;
        return loaded;
    } catch (const AssetError& e) {
        // Comes before the general handler because AssetError is itself a std::exception. Its
        // message already names the file, while the other handler adds the type and path.
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail("cannot load " + kind.typeName + " '" + std::string(path) + "': " + e.what());
    }
}

std::vector<std::pair<std::string, std::shared_ptr<void>>> AssetStore::LoadAll(const AssetKind& kind,
                                                                               std::string_view folder) {
    std::vector<std::pair<std::string, std::shared_ptr<void>>> out;
    std::vector<std::string> paths;
    try {
        paths = AssetPaths::ListIn(CanonicalRoot(), folder, kind.extensions);
    } catch (const AssetError& e) {
        // A refused folder or unreadable root is logged once and gives an empty list.
        Log::Error("Resources: " + AssetPaths::Printable(e.what()));
        return out;
    }
    for (const std::string& p : paths) {
        // An asset that fails to load is left out, and the others are still returned.
        if (auto asset = Load(kind, p)) {
            const size_t slash = p.rfind('/');
            out.emplace_back(slash == std::string::npos ? p : p.substr(slash + 1), std::move(asset));
        }
    }
    // Paths are sorted already; a stable sort by name keeps equal names in path order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Takes the asset out of the cache only; others holding it keep it alive. A later load then reads
// the file again and makes a second object.
bool AssetStore::Unload(const void* asset) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.get() == asset) {
            // Release outside the map: destroying a template may unload what it holds.
            std::shared_ptr<void> keep = std::move(it->second);
            cache_.erase(it);
            keep.reset();
            return true;
        }
    return false;
}

int AssetStore::UnloadUnused() {
    int count = 0;
    // Dropping one asset can leave another unused (a template holding a sprite), so repeat.
    for (bool again = true; again;) {
        again = false;
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            // A count of 1 means that only the cache holds it. The scan starts over after each
            // removal because destroying the asset may change the map and invalidate the iterator.
            // A sprite held only by a template has a count of 2, drops to 1 when the template
            // goes, and is removed in the next scan.
            if (it->second.use_count() == 1) {
                std::shared_ptr<void> keep = std::move(it->second);
                cache_.erase(it);
                keep.reset();
                ++count;
                again = true;
                break;
            }
        }
    }
    return count;
}

// Searches the whole cache by address. The result is empty for an asset that is not, or no longer,
// in it.
std::string AssetStore::PathOf(const void* asset) const {
    for (const auto& [key, value] : cache_)
        if (value.get() == asset)
            return key.first;
    return {};
}

TemplateReadAhead* AssetStore::ReadAhead(std::filesystem::path& root) {
    try {
        root = CanonicalRoot();
    } catch (const AssetError&) {
        return nullptr; // an unreadable root: the loads themselves report it
    }
    // Created on the first request and kept until Clear. The root is handed back through the
    // parameter, and is set whenever the result is not null.
    if (!readAhead_)
        readAhead_ = std::make_unique<TemplateReadAhead>(
            std::vector<std::string>(std::begin(Prefab::kExtensions), std::end(Prefab::kExtensions)),
            TemplateReadAhead::SpareCores());
    return readAhead_.get();
}

void AssetStore::ReadAheadTemplatesNamedIn(const nlohmann::json& document) {
    std::filesystem::path root;
    if (TemplateReadAhead* ahead = ReadAhead(root))
        ahead->RequestNamedIn(document, root);
}

void AssetStore::ReadAheadScene(const std::string& name) {
    std::filesystem::path root;
    if (TemplateReadAhead* ahead = ReadAhead(root))
        ahead->RequestScene(name, root);
}

std::optional<nlohmann::json> AssetStore::TakeReadAheadScene(const std::string& name,
                                                             const std::filesystem::path& file,
                                                             std::string_view bytes,
                                                             const std::string& displayName) {
    // Taking does not create the helper: if nothing was ever requested, there is nothing to take.
    if (!readAhead_)
        return std::nullopt;
    return readAhead_->Take(TemplateReadAhead::SceneKey(name), file, bytes, displayName);
}

std::optional<nlohmann::json> AssetStore::TakeReadAhead(const AssetFile& file) {
    if (!readAhead_)
        return std::nullopt;
    return readAhead_->Take(file.resourcePath, file.file, file.bytes, file.displayName);
}

void AssetStore::Clear() {
    broken_.clear();
    readAhead_.reset();
    // Release in a loop: a dying template may drop further assets from the cache.
    while (!cache_.empty()) {
        // Extracting takes the entry out of the map before its asset is destroyed, so a call back
        // into the store finds a valid map. The loop then looks at the cache afresh, whatever that
        // call removed.
        auto node = cache_.extract(cache_.begin());
        node.mapped().reset();
    }
}

} // namespace engine
