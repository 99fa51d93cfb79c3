#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Reads and parses template documents on worker threads while the main thread builds a scene, so
// that loading a template later finds its document parsed. Only the text work moves: the loader
// still reads the file itself and takes the parsed document only when it came from the same bytes
// under the same name, so results and errors are those of a parse on the spot.
class TemplateReadAhead {
public:
    // Templates are the files `path + extension` for these extensions, read by up to `workers`
    // threads; with none, nothing is read ahead.
    TemplateReadAhead(std::vector<std::string> extensions, unsigned workers);
    // Worker threads worth running here: the cores this process may use beside the main thread.
    static unsigned SpareCores();
    // Stops the workers (each finishes the document in hand).
    ~TemplateReadAhead();
    TemplateReadAhead(const TemplateReadAhead&) = delete;
    TemplateReadAhead& operator=(const TemplateReadAhead&) = delete;

    // Queues every string value of `document` that may name a template under `canonicalRoot`;
    // templates read that way queue the ones they name in turn.
    void RequestNamedIn(const nlohmann::json& document, const std::filesystem::path& canonicalRoot);
    // Queues the scene document `Scenes/<name>.json` (and, once parsed, the templates it names).
    void RequestScene(const std::string& name, const std::filesystem::path& canonicalRoot);
    // The document read ahead for `resourcePath`, when it came from `file` with these `bytes` and
    // `displayName`; waits if a worker is on it. Rethrows the parse error it met. nullopt when it
    // was not read ahead (or no longer matches): the caller parses.
    std::optional<nlohmann::json> Take(const std::string& resourcePath, const std::filesystem::path& file,
                                       std::string_view bytes, const std::string& displayName);
    // Waits until every queued document has been read.
    void Wait();
    // The key Take knows scene `name` by (no resource path holds a newline).
    static std::string SceneKey(const std::string& name) { return "\nscene\n" + name; }

private:
    struct Result {
        std::filesystem::path file;
        std::string displayName;
        std::string bytes;
        nlohmann::json document;
        std::exception_ptr error;
    };

    // Queues the keys not seen yet, starting the workers on first use (caller holds the lock).
    void QueueLocked(std::vector<std::string> keys, const std::filesystem::path& canonicalRoot);
    void Work();

    std::vector<std::string> extensions_;
    unsigned maxWorkers_ = 0;
    std::mutex lock_;
    std::condition_variable wake_; // work queued, or stopping
    std::condition_variable done_; // a document finished
    struct Request {
        std::string key; // the resource path; a scene's is SceneKey(its name)
        std::filesystem::path root;
    };
    std::deque<Request> queue_;
    std::set<std::string> seen_; // every path ever queued
    std::set<std::string> running_;
    std::map<std::string, std::optional<Result>> results_; // nullopt: no template there
    std::vector<std::jthread> workers_;
    bool stopping_ = false;
};

} // namespace engine
