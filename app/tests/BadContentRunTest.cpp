// The game started over the shipped content with one bad file: it says once what is wrong and plays.
#include "app/tests/RiotRun.h"
#include "app/tests/ShippedAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts the lines that contain the text, not its occurrences: a line holding it twice adds one.
size_t Count(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const auto& line : lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// game starts.
void Overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each case copies the shipped assets, spoils one file, runs the game for 60 frames and checks the
// log. The run must reach the home state and finish, with the expected errors as its only ones.
TEST(BadContentRun, TheGameStartsAndNamesTheBadFileOnce) {
    const struct {
        const char* name;
        void (*spoil)(const fs::path& assets);
        std::vector<std::string> errors; // each logged once, and no other error
    } cases[] = {
        {"sprite",
         [](const fs::path& a) { Overwrite(a / "Sprites/Menus/AdBadge.png", "not a png"); },
         {"field 'components[1].Image.sprite': cannot load Sprite 'Sprites/Menus/AdBadge': "
          "Sprites/Menus/AdBadge.png: not a readable PNG"}},
        {"material",
         [](const fs::path& a) {
             // The JSON itself is valid and only the property name is misspelt, so the error has
             // to come from checking names against the shader.
             Overwrite(
                 a / "Materials/Crate.asset.json",
                 R"({"shader": "Universal Render Pipeline/Lit", "colors": {"_BaseCodor": [1, 0, 0, 1]}})");
         },
         {"Error: Material 'Crate': '_BaseCodor' is not a property of shader 'Universal Render "
          "Pipeline/Lit'"}},
        {"catalog",
         [](const fs::path& a) {
             Overwrite(a / "I18nCatalog.asset.json",
                       R"({"languages": ["EN", "XX", "../../etc/passwd", "E\u0000N", "FR"]})");
         },
         {"field 'languages[1]': \"XX\" has no translation file",
          "field 'languages[2]': \"../../etc/passwd\" is not a language code",
          "field 'languages[3]': \"E\\u0000N\" is not a language code"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = fs::path(::testing::TempDir()) / (std::string("riot-bad-content-") + c.name);
        // Clears what an aborted earlier run may have left, including its save data, so each case
        // starts fresh.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(run::ShippedAssets(), root / "assets", fs::copy_options::recursive);
        c.spoil(root / "assets");
        const auto lines =
            run::RunRiot(run::TestRunName("bad-content"), "--headless --frames 60 --seed 3 --data-dir " +
                                                              (root / "data").string() + " --assets " +
                                                              (root / "assets").string());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Count(lines, "[Game] state None -> Home, level 1"), 1u) << "the game scene loaded";
        EXPECT_EQ(Count(lines, "[riot] ran 60 frames"), 1u);
        for (const std::string& error : c.errors)
            EXPECT_EQ(Count(lines, error), 1u) << error;
        // The texts above are matched anywhere in a line; this total counts lines that start with
        // "Error: ", so an additional, unexpected error fails the test too.
        size_t errors = 0;
        for (const auto& line : lines) {
            errors += line.rfind("Error: ", 0) == 0 ? 1 : 0;
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative
            // and fail the comparison. The NUL from the catalog case must therefore be logged in
            // escaped form.
            for (const char ch : line)
                EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control character in: " << line;
        }
        EXPECT_EQ(errors, c.errors.size());
        // Reached only if the ASSERT above held, so a run without output leaves its folder behind.
        fs::remove_all(root);
    }
}

} // namespace
