#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Navigation tiles built ahead of time. A tile is looked up by a digest of everything it is built
// from (build settings, bounds, triangles and areas, carves, links), so a tile whose input changed
// misses and is built as usual, and a hit hands over exactly the bytes the build would make.
// Lookups may run on several threads at once; recording takes a lock.
class NavTileBake {
public:
    struct Key {
        uint64_t a = 0, b = 0;
        auto operator<=>(const Key&) const = default;
    };

    // Reads a bake file. A missing file gives an empty bake and no error; a malformed one gives an
    // empty bake and `error` naming the file and what was wrong.
    static std::shared_ptr<NavTileBake> Open(const std::filesystem::path& file, std::string& error);

    // The tile stored under `key`, or nullptr. An empty tile (one the build found nothing walkable in)
    // is a hit with no bytes. The bytes live as long as the bake.
    const std::vector<unsigned char>* Find(const Key& key) const;

    // Whether tiles are kept for Write as they are built or found.
    void SetRecording(bool recording) { recording_ = recording; }
    bool recording() const { return recording_; }
    // Keeps one tile for Write (when recording).
    void Record(const Key& key, const unsigned char* data, int size);
    // Adds the recorded tiles to `file` (created when missing), sorted by key; false with `error`
    // when it could not be read or written.
    bool AddRecordedTo(const std::filesystem::path& file, std::string& error) const;

    // Tiles stored, and how many lookups hit and missed so far.
    size_t size() const { return tiles_.size(); }
    size_t hits() const;
    size_t misses() const;

private:
    using Tiles = std::map<Key, std::vector<unsigned char>>;
    static bool Read(const std::filesystem::path& file, Tiles& tiles, std::string& error);
    static bool Write(const std::filesystem::path& file, const Tiles& tiles, std::string& error);

    Tiles tiles_; // fixed after Open, so lookups need no lock
    bool recording_ = false;
    mutable std::mutex lock_;
    Tiles recorded_;
    mutable size_t hits_ = 0, misses_ = 0;
};

} // namespace engine
