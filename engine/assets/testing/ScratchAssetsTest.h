#pragma once

#include "engine/assets/Resources.h"
#include "engine/testing/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine::testing {

// An engine whose assets root is a temporary folder the test fills with Write; the root is
// restored and the folder removed afterwards.
class ScratchAssetsTest : public EngineTest {
protected:
    explicit ScratchAssetsTest(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() / ("kx-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        Resources::SetRoot(root_);
        Resources::Install(engine());
    }
    ~ScratchAssetsTest() override {
        Resources::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // Writes `text` to the file at `relative` under the root, making its folders.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The temporary assets root.
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace engine::testing
