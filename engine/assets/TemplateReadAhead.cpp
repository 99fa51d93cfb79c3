/*
 * Reads and parses scenes and templates on worker threads before the loader asks for them.
 * Requests become keys in a queue; workers turn each into a result and queue the paths that its
 * document names in turn, so one scene pulls in its templates and theirs. Take hands a finished
 * document over once, if it still matches the file. One mutex, lock_, guards the queue, the
 * running set, the results and the seen keys, while file reading and parsing happen outside it.
 * Nothing here reports an error: a failed read simply leaves the work to the loader.
 */
#include "engine/assets/TemplateReadAhead.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonDocument.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <sched.h>

namespace engine {

namespace {

constexpr unsigned kWorkers = 3;
constexpr size_t kLongestPath = 200;

// A cheap filter, not proof: a label such as "Play" may pass too, and its lookup then just finds
// no file. Text with a dot is dropped because resource paths carry no extension.
bool MayNameTemplate(const std::string& text) {
    return !text.empty() && text.size() <= kLongestPath && text.find('.') == std::string::npos &&
           AssetPaths::CheckSyntax(text).empty();
}

// String values of `node` that may be resource paths, in document order; object names, component
// types and tags are not.
void CollectStrings(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_string()) {
        if (const auto& text = node.get_ref<const std::string&>(); MayNameTemplate(text))
            out.push_back(text);
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectStrings(item, out);
    } else if (node.is_object()) {
        // The skipped keys matter only for direct string values. From {"name": "Row", "fields":
        // {"prefab": "UI/Cell"}} only "UI/Cell" can be collected, and an object stored under
        // "name" would still be searched.
        for (const auto& [key, value] : node.items())
            if (!value.is_string() || (key != "name" && key != "type" && key != "tag" && key != "layer"))
                CollectStrings(value, out);
    }
}

bool ReadWhole(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

// The caller's count is capped at kWorkers: 7 becomes 3, 2 stays 2, and 0 turns reading ahead off.
TemplateReadAhead::TemplateReadAhead(std::vector<std::string> extensions, unsigned workers)
    : extensions_(std::move(extensions)), maxWorkers_(std::min(workers, kWorkers)) {}

unsigned TemplateReadAhead::SpareCores() {
    // The cores this process may run on (a process pinned to one core gains nothing from workers).
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the query fails, one core is assumed, which leaves none to spare.
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return cores > 1 ? static_cast<unsigned>(cores - 1) : 0u;
}

TemplateReadAhead::~TemplateReadAhead() {
    {
        // Set under the lock so that a worker cannot miss it between testing its wait condition
        // and going to sleep.
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    workers_.clear();
}

void TemplateReadAhead::RequestNamedIn(const nlohmann::json& document,
                                       const std::filesystem::path& canonicalRoot) {
    std::vector<std::string> paths;
    CollectStrings(document, paths);
    std::lock_guard guard(lock_);
    QueueLocked(std::move(paths), canonicalRoot);
}

void TemplateReadAhead::RequestScene(const std::string& name, const std::filesystem::path& canonicalRoot) {
    std::lock_guard guard(lock_);
    QueueLocked({SceneKey(name)}, canonicalRoot);
}

// The caller must hold lock_. Each key is queued at most once, as seen_ keeps it even after its
// result is taken; this also ends the chain when templates name each other.
void TemplateReadAhead::QueueLocked(std::vector<std::string> keys,
                                    const std::filesystem::path& canonicalRoot) {
    if (maxWorkers_ == 0)
        return;
    bool queued = false;
    for (std::string& key : keys)
        if (seen_.insert(key).second) {
            queue_.push_back({std::move(key), canonicalRoot});
            queued = true;
        }
    // Returning when stopping also keeps a late worker away from workers_ while the destructor
    // empties it without the lock.
    if (!queued || stopping_)
        return;
    // Threads start with the first real request, so an unused reader costs none. They block on
    // lock_ until the caller releases it.
    while (workers_.size() < maxWorkers_)
        workers_.emplace_back([this] { Work(); });
    wake_.notify_all();
}

void TemplateReadAhead::Work() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        const std::string& path = request.key;
        const std::filesystem::path& root = request.root;
        // Marked as running in the same locked step that takes it off the queue, so Take and Wait
        // always find it in one place or the other.
        running_.insert(path);
        guard.unlock();

        // A scene is named as the scene loader names it; a template by its file under the root.
        const bool scene = path.rfind(SceneKey(""), 0) == 0;
        // The key minus the scene prefix is the scene name; template keys are resource paths and
        // are looked up as they stand.
        const std::string sceneName = scene ? path.substr(SceneKey("").size()) : std::string();
        std::optional<Result> result;
        std::vector<std::string> named;
        try {
            if (auto file = scene ? AssetPaths::FindIn(root, "Scenes/" + sceneName, {".json"})
                                  : AssetPaths::FindIn(root, path, extensions_)) {
                Result r;
                r.file = *file;
                // Spelt as the loader spells it, since Take rejects a result whose display name
                // differs.
                r.displayName =
                    scene ? "Scenes/" + sceneName + ".json" : file->lexically_relative(root).generic_string();
                if (ReadWhole(r.file, r.bytes)) {
                    try {
                        r.document =
                            JsonDocument::Parse(r.bytes, r.displayName, JsonDocument::Shape::Objects);
                        CollectStrings(r.document, named);
                    } catch (...) {
                        // A parse error is kept with the bytes that caused it, so Take can raise
                        // it in the loader's thread if the file is unchanged.
                        r.error = std::current_exception();
                    }
                    result = std::move(r);
                }
            }
        } catch (...) {
            // A refused or unreadable path: the loader meets it again and reports it.
        }

        guard.lock();
        // These steps share one lock: a waiter in Take finds the result as soon as the key stops
        // running, and Wait cannot see an idle moment between a scene and the templates it names.
        // A failed read is stored as an empty result.
        running_.erase(path);
        results_[path] = std::move(result);
        QueueLocked(std::move(named), root);
        done_.notify_all();
    }
}

// Returns when nothing is queued or running, or when the reader is being destroyed.
void TemplateReadAhead::Wait() {
    std::unique_lock guard(lock_);
    done_.wait(guard, [&] { return stopping_ || (queue_.empty() && running_.empty()); });
}

// Gives the document parsed ahead for this key, or nothing, in which case the caller parses its
// own bytes. It may block for a parse already under way, and rethrows the stored error of a failed
// one.
std::optional<nlohmann::json> TemplateReadAhead::Take(const std::string& resourcePath,
                                                      const std::filesystem::path& file,
                                                      std::string_view bytes,
                                                      const std::string& displayName) {
    std::unique_lock guard(lock_);
    if (!seen_.count(resourcePath))
        return std::nullopt;
    // Not started yet: parsing here is as quick as waiting for a worker.
    const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                     [&](const Request& entry) { return entry.key == resourcePath; });
    if (queued != queue_.end()) {
        queue_.erase(queued);
        return std::nullopt;
    }
    done_.wait(guard, [&] { return running_.count(resourcePath) == 0; });
    auto it = results_.find(resourcePath);
    if (it == results_.end())
        return std::nullopt;
    std::optional<Result> result = std::move(it->second);
    // Each result is handed out once; a second call for the same key finds nothing.
    results_.erase(it);
    // Comparing the bytes can take a while on a large file and needs no shared state, so workers
    // are let on first.
    guard.unlock();
    // The caller has just read these bytes, so a file edited since the read-ahead fails the
    // comparison and its old document or error is dropped.
    if (!result || result->file != file || result->displayName != displayName || result->bytes != bytes)
        return std::nullopt;
    if (result->error)
        std::rethrow_exception(result->error);
    return std::move(result->document);
}

} // namespace engine
