#pragma once

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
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
        ApplyProjectSettingsOf(root_); // a scratch project: built-in settings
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
    // Writes a template "Broken" whose root holds one `component` with `fields` (a JSON object),
    // and checks that loading it fails with an error containing `message` (and `alsoLogged`).
    void ExpectComponentRefused(const std::string& component, const std::string& fields,
                                const std::string& message, const char* alsoLogged = nullptr) {
        SCOPED_TRACE(message);
        Write("Broken.prefab.json", R"({"root": {"name": "A", "components": [{"type": ")" + component +
                                        R"(", "fields": )" + fields + "}]}}");
        log().Clear();
        EXPECT_FALSE(Resources::Load<Prefab>("Broken"));
        EXPECT_TRUE(log().Contains(LogLevel::Error, message))
            << (log().entries().empty() ? "no log" : log().entries().back().message);
        if (alsoLogged != nullptr) {
            EXPECT_TRUE(log().Contains(LogLevel::Error, alsoLogged));
        }
    }
    // The temporary assets root.
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace engine::testing
