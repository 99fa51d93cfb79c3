/*
 * Stores finished navigation tiles in one binary file and hands them back by key. The file is a
 * header, then an index of keys and sizes, then the tile bytes in index order. Open parses it into
 * tiles_, which Find searches; Record gathers new tiles separately in recorded_, so they are not
 * found by lookups on the same object. AddRecordedTo reads the file again, merges the recorded
 * tiles over it and replaces it. The lock guards recorded_ and the hit counters.
 */
#include "engine/navigation/NavTileBake.h"

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[8] = {'K', 'X', 'N', 'A', 'V', 'T', 'I', 'L'};
// Read refuses a file with a different number, so this must change whenever the layout below
// changes.
constexpr uint32_t kFormatVersion = 1;
// 8 + 3 * 4 = 20 bytes. Read uses the fixed offsets 8, 12 and 16 for the three numbers, so the two
// must change together.
constexpr size_t kHeaderSize = sizeof kMagic + 3 * sizeof(uint32_t);
// 2 * 8 + 4 = 20 bytes: the two key halves, then the size at offset 16 of the entry.
constexpr size_t kEntrySize = 2 * sizeof(uint64_t) + sizeof(uint32_t);

// Copies instead of casting the pointer because values may be unaligned: the first key starts at
// byte 20, which is not a multiple of 8. The caller must have checked that the bytes exist.
template <class T> T ReadAt(const std::vector<char>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// "navigation tiles <file>: <what>", built by appends (GCC 12 misreads `"literal" + string`).
std::string Named(const std::filesystem::path& file, const std::string& what) {
    std::string text = "navigation tiles ";
    text += file.string();
    text += ": ";
    text += what;
    return text;
}

// Writes the value in the machine's own byte order, which ReadAt expects.
template <class T> void Append(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

std::shared_ptr<NavTileBake> NavTileBake::Open(const std::filesystem::path& file, std::string& error) {
    error.clear();
    auto bake = std::make_shared<NavTileBake>();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return bake;
    // Read may fail after storing some tiles, so they are cleared and a damaged file yields
    // nothing rather than a part of its tiles.
    if (!Read(file, bake->tiles_, error))
        bake->tiles_.clear();
    return bake;
}

bool NavTileBake::Read(const std::filesystem::path& file, Tiles& tiles, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened. An empty file gets past this and fails the size
    // check below.
    if (!in && !in.eof()) {
        error = Named(file, "could not be read");
        return false;
    }
    // The size is tested first, so the comparison and the header reads after it stay inside the
    // buffer.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = Named(file, "not a navigation tile file");
        return false;
    }
    const auto version = ReadAt<uint32_t>(bytes, 8);
    const auto detourVersion = ReadAt<uint32_t>(bytes, 12);
    // The tile bytes are in Detour's own format, so tiles made for another version of it cannot be
    // used.
    if (version != kFormatVersion || detourVersion != static_cast<uint32_t>(DT_NAVMESH_VERSION)) {
        error = Named(file, "made by another version (format " + std::to_string(version) + ", tiles " +
                                std::to_string(detourVersion) + ")");
        return false;
    }
    const auto count = ReadAt<uint32_t>(bytes, 16);
    // Dividing the space that is left avoids an overflow from multiplying a huge count. A file of
    // 100 bytes has room for at most (100 - 20) / 20 = 4 entries.
    if (count > (bytes.size() - kHeaderSize) / kEntrySize) {
        error = Named(file, "cut short in its index of " + std::to_string(count) + " tiles");
        return false;
    }
    // Entries hold sizes but no offsets, so this running position finds each tile. Two tiles of 10
    // and 5 bytes start at 60 and 70, and the file must end at 75.
    size_t data = kHeaderSize + count * kEntrySize;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        const Key key{ReadAt<uint64_t>(bytes, entry), ReadAt<uint64_t>(bytes, entry + 8)};
        const auto size = ReadAt<uint32_t>(bytes, entry + 16);
        // data is at most bytes.size() on every pass, so the subtraction cannot wrap around.
        if (size > bytes.size() - data) {
            error = Named(file, "cut short in tile " + std::to_string(i) + " of " + std::to_string(count));
            return false;
        }
        if (!tiles
                 .emplace(key, std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(data),
                                                          bytes.begin() +
                                                              static_cast<std::ptrdiff_t>(data + size)))
                 .second) {
            error = Named(file, "tile " + std::to_string(i) + " is stored twice");
            return false;
        }
        data += size;
    }
    if (data != bytes.size()) {
        error = Named(file, std::to_string(bytes.size() - data) + " bytes past its last tile");
        return false;
    }
    return true;
}

// The map is searched without the lock because tiles_ does not change after Open; the lock is for
// the counters alone. An empty tile counts as a hit.
const std::vector<unsigned char>* NavTileBake::Find(const Key& key) const {
    const auto it = tiles_.find(key);
    std::lock_guard guard(lock_);
    ++(it == tiles_.end() ? misses_ : hits_);
    return it == tiles_.end() ? nullptr : &it->second;
}

void NavTileBake::Record(const Key& key, const unsigned char* data, int size) {
    if (!recording_)
        return;
    std::lock_guard guard(lock_);
    // Null or empty input is kept as an empty tile, so a later bake knows that nothing was built
    // there. Recording a key again replaces its earlier bytes.
    recorded_[key] =
        data && size > 0 ? std::vector<unsigned char>(data, data + size) : std::vector<unsigned char>{};
}

size_t NavTileBake::hits() const {
    std::lock_guard guard(lock_);
    return hits_;
}

size_t NavTileBake::misses() const {
    std::lock_guard guard(lock_);
    return misses_;
}

bool NavTileBake::AddRecordedTo(const std::filesystem::path& file, std::string& error) const {
    error.clear();
    Tiles all;
    std::error_code ec;
    // An existing file that cannot be read ends the call here, so it is not overwritten.
    if (std::filesystem::exists(file, ec) && !Read(file, all, error))
        return false;
    {
        // Recorded tiles replace stored ones with the same key and the rest are kept. The lock is
        // released before the slow file write.
        std::lock_guard guard(lock_);
        for (const auto& [key, data] : recorded_)
            all[key] = data;
    }
    return Write(file, all, error);
}

bool NavTileBake::Write(const std::filesystem::path& file, const Tiles& tiles, std::string& error) {
    std::string out(kMagic, sizeof kMagic);
    Append(out, kFormatVersion);
    Append(out, static_cast<uint32_t>(DT_NAVMESH_VERSION));
    Append(out, static_cast<uint32_t>(tiles.size()));
    // Both loops go through the same sorted map, so the bytes follow in index order, as Read
    // requires. The same tiles also give the same file.
    for (const auto& [key, data] : tiles) {
        Append(out, key.a);
        Append(out, key.b);
        Append(out, static_cast<uint32_t>(data.size()));
    }
    for (const auto& [key, data] : tiles)
        out.append(reinterpret_cast<const char*>(data.data()), data.size());

    // Written beside the file and renamed over it, so a failed write leaves the old file whole.
    std::filesystem::path temp = file;
    temp += ".writing";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Closing flushes the last bytes, so the test below also sees errors that appear only
        // then, such as a full disk.
        f.close();
        if (!f) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            error = Named(file, "could not be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        error = Named(file, "could not be written (" + ec.message() + ")");
        return false;
    }
    return true;
}

} // namespace engine
