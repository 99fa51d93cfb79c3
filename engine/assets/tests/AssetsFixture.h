#pragma once

#include "TestTypes.h"

#include "engine/testing/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace assets_test {

// A fresh engine with the assets installed over a temporary assets root the test fills.
class AssetsFixture : public engine::testing::EngineTest {
protected:
    AssetsFixture() {
        root_ = std::filesystem::temp_directory_path() /
                ("kx-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(root_ / "assets");
        engine::Resources::SetRoot(root_ / "assets");
        engine::testing::ApplyProjectSettingsOf(root_ / "assets"); // a scratch project: built-in settings
        engine::Resources::Install(engine());
        RegisterTestTypes(engine::TypeRegistry::Instance());
    }
    ~AssetsFixture() override {
        engine::Resources::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes `bytes` to `relative` under the assets root (folders made as needed).
    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = root_ / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The folder above the assets root (outside it).
    const std::filesystem::path& outside() const { return root_; }
    std::filesystem::path assetsRoot() const { return root_ / "assets"; }

private:
    std::filesystem::path root_;
    static inline int counter_ = 0;
};

} // namespace assets_test
