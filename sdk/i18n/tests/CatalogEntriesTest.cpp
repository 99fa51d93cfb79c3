/*
 * Checks that one bad entry in a language catalog costs only that entry. Each test writes a
 * catalog into a scratch assets folder, loads it through Resources, then compares the languages
 * kept and the errors logged. The fixture points the global assets root at that folder and must
 * put the old root back afterwards.
 */
#include "engine/assets/Resources.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/i18n/I18nCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Karvex::Corevane;

namespace {

// The SDK over a scratch assets folder with English and French texts.
class CatalogEntriesTest : public sdk_test::SdkTest {
protected:
    CatalogEntriesTest() : saved_(engine::Resources::Root()) {
        // The process id keeps test processes running at the same time out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("kx-catalog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "I18n");
        std::ofstream(root_ / "I18n/EN.json") << R"({"play": "Play"})";
        std::ofstream(root_ / "I18n/FR.json") << R"({"play": "Jouer"})";
        engine::Resources::SetRoot(root_);
    }
    ~CatalogEntriesTest() override {
        // The root is restored before the folder is deleted, so it never names a removed folder.
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        engine::Resources::SetRoot(saved_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path root_, saved_;
};

TEST_F(CatalogEntriesTest, EntriesNamingNoLanguageOrNoFileAreRefusedOneByOne) {
    // "XX" has the right form but no file, the path and "fr" fail the two-capitals rule, and 7 is
    // not a string. "FR" comes last to show that reading goes on after the refusals.
    std::ofstream(root_ / "I18nCatalog.asset.json")
        << R"({"languages": ["EN", "XX", "../../etc/passwd", "fr", 7, "FR"]})";
    auto catalog = engine::Resources::LoadData<I18nCatalog>("I18nCatalog");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->languages, (std::vector<std::string>{"EN", "FR"}));
    // The indices count positions in the file's list, not in the accepted one.
    const std::pair<const char*, const char*> refused[] = {
        {"languages[1]'", "\"XX\" has no translation file"},
        {"languages[2]'", "\"../../etc/passwd\" is not a language code"},
        {"languages[3]'", "\"fr\" is not a language code"},
        {"languages[4]'", "7 is not a language code"},
    };
    for (const auto& [field, message] : refused) {
        EXPECT_TRUE(
            log().Contains(engine::LogLevel::Error, std::string("I18nCatalog.asset.json: field '") + field))
            << field;
        EXPECT_TRUE(log().Contains(engine::LogLevel::Error, message)) << message;
    }
    // Exactly one error for each refused entry, and none for "EN" or "FR".
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 4u);
}

TEST_F(CatalogEntriesTest, AFileLinkedFromOutsideOrARepeatCostsOnlyThatEntry) {
    const std::filesystem::path outside = root_.string() + "-outside.json";
    std::ofstream(outside) << R"({"play": "Spielen"})";
    // The link lies inside the assets folder but its target does not, so the lookup throws and
    // ReadLanguages turns that into one skipped entry.
    std::filesystem::create_symlink(outside, root_ / "I18n/DE.json");
    std::ofstream(root_ / "I18nCatalog.asset.json") << R"({"languages": ["EN", "DE", "FR", "EN"]})";
    auto catalog = engine::Resources::LoadData<I18nCatalog>("I18nCatalog");
    // The target sits beside the scratch folder, where the fixture's clean-up does not reach. It
    // is removed before the assertions because a failing ASSERT_TRUE leaves the test at once.
    std::filesystem::remove(outside);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->languages, (std::vector<std::string>{"EN", "FR"}));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "field 'languages[1]': \"DE\" has no usable translation file: refused path "
                               "'I18n/DE': it leads outside the assets folder"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "field 'languages[3]': \"EN\" is listed already"));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 2u);
}

} // namespace
