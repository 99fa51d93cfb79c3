/*
 * Runs the translation manager against small JSON files written to a fresh temporary assets root,
 * and checks the start language, lookups, failed switches, change events and text elements. Most
 * tests call Make, which spawns the SDK with a chosen language list and returns its manager. The
 * stored language is reached through static KXDataManager calls, so a test that needs a particular
 * start stores it before Make. The last test sets the root back to empty and walks the catalog
 * found there.
 */
#include "engine/assets/Resources.h"
#include "engine/core/SystemInfo.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "sdk/core/tests/SdkFixture.h"
#include "sdk/i18n/I18nElement.h"
#include "sdk/i18n/I18nManager.h"
#include "sdk/i18n/I18nResourcesManager.h"
#include "sdk/storage/ADataManager.h"
#include "sdk/storage/KXDataManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Karvex::Corevane;
using engine::LogLevel;
using engine::SystemLanguage;

namespace {

// Translation files in a temporary assets root.
class I18nTest : public sdk_test::SdkTest {
protected:
    I18nTest() {
        // The process id keeps parallel test processes apart and the counter keeps fixtures of one
        // process apart, so no fixture deletes a directory that another still uses.
        root_ = std::filesystem::temp_directory_path() /
                ("kx-i18n-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        Write("I18n/EN.json", R"({"HELLO": "Hello", "BYE": "Bye", "EMPTY": ""})");
        Write("I18n/FR.json", R"({"HELLO": "Bonjour", "SHARED": "Le mien"})");
        Write("I18nBase/FR.json", R"({"SHARED": "La base", "ONLY_BASE": "Base seule"})");
        Write("I18n/ES.json", R"({"HELLO": "Hola"})");
        // Three ways for a file to be rejected: XX ends before its value, YY holds a number where
        // a text is expected, and DE repeats a key.
        Write("I18n/XX.json", R"({"HELLO": )");
        Write("I18n/YY.json", R"({"HELLO": 3})");
        Write("I18n/DE.json", R"({"HELLO": "Hallo", "HELLO": "Tag"})");
        engine::Resources::SetRoot(root_);
    }
    ~I18nTest() override {
        // The root is static state that outlives the fixture, so it is reset before the directory
        // it points to disappears.
        engine::Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        // An ofstream does not create directories, so without this the write would fail silently.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is complete before
        // a test loads the file.
        std::ofstream(path) << text;
    }
    I18nManager* Make(std::vector<std::string> languages) {
        auto catalog = std::make_shared<I18nCatalog>();
        catalog->languages = std::move(languages);
        return Spawn(Config(),
                     [&](engine::GameObject& go) {
                         go.AddComponent<KXDataManager>();
                         auto* rc = go.AddComponent<I18nResourcesManager>();
                         rc->catalog = catalog;
                         go.AddComponent<I18nManager>()->i18NResourcesManager = rc;
                     })
            ->i18nManager.Get();
    }

    std::filesystem::path root_;
    static inline int counter_ = 0;
};

// Order of choice, as the cases show it: a stored language that the catalog has, then the device
// language, then EN, then what the catalog offers. German with {"FR", "EN"} gives EN although FR
// is listed first, and a stored DE that is not in the catalog gives EN even on a French device.
TEST_F(I18nTest, StartLanguageComesFromTheStoreTheDeviceOrTheCatalog) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        SystemLanguage device;
        std::vector<std::string> catalog;
        const char* expected;
    } cases[] = {
        {nullptr, SystemLanguage::Catalan, {"EN", "ES"}, "ES"},
        {nullptr, SystemLanguage::French, {"EN", "FR"}, "FR"},
        {nullptr, SystemLanguage::German, {"FR", "EN"}, "EN"},
        {nullptr, SystemLanguage::Unknown, {"FR"}, "FR"},
        {"DE", SystemLanguage::French, {"FR", "EN"}, "EN"},
        {"FR", SystemLanguage::English, {"EN", "FR"}, "FR"},
        {nullptr, SystemLanguage::English, {}, ""},
    };
    for (const auto& c : cases) {
        // The previous case's SDK is removed at once, so that two instances never overlap; on the
        // first pass there may be none.
        if (KXManager* old = KXManager::instance.Get())
            engine::DestroyImmediate(&old->gameObject());
        // Each successful case stores its result. Without this wipe, the ES chosen by the first
        // case would count as the stored language of the second.
        Karvex::ADataManager::DeleteAll(true);
        if (c.stored)
            KXDataManager::SetLanguage(c.stored);
        // The override has to come before Make, because the start language is already read right
        // after it.
        engine::SystemInfo::OverrideSystemLanguage(c.device);
        I18nManager* i18n = Make(c.catalog);
        EXPECT_EQ(i18n->GetLanguage(), c.expected)
            << (c.stored ? c.stored : "-") << " " << ToString(c.device);
        // An empty catalog yields an empty language, and then nothing may be stored, or a later
        // start would find a meaningless choice.
        if (*c.expected) {
            EXPECT_EQ(KXDataManager::GetLanguage(), c.expected) << "the choice is stored";
        } else {
            EXPECT_FALSE(KXDataManager::HasLanguage());
        }
    }
}

// LanguageCode is static, so no SDK is spawned. Several device languages may share one code,
// Hebrew and Indonesian use the older codes IW and IN, and Hindi shows that a language without its
// own entry ends at EN just like Unknown.
TEST_F(I18nTest, DeviceLanguageTable) {
    struct Case {
        SystemLanguage language;
        const char* code;
    } cases[] = {{SystemLanguage::Basque, "ES"},
                 {SystemLanguage::Belarusian, "RU"},
                 {SystemLanguage::Ukrainian, "RU"},
                 {SystemLanguage::Hebrew, "IW"},
                 {SystemLanguage::Indonesian, "IN"},
                 {SystemLanguage::SerboCroatian, "SH"},
                 {SystemLanguage::ChineseTraditional, "ZH"},
                 {SystemLanguage::Hindi, "EN"},
                 {SystemLanguage::Unknown, "EN"}};
    for (const auto& c : cases)
        EXPECT_EQ(I18nManager::LanguageCode(c.language), c.code) << ToString(c.language);
}

TEST_F(I18nTest, LookupsMergeTheBaseAndFallBackToTheKey) {
    // Stored before Make so that the manager starts in French whatever the device reports.
    KXDataManager::SetLanguage("FR");
    I18nManager* i18n = Make({"EN", "FR"});
    EXPECT_EQ(i18n->GetString("HELLO"), "Bonjour");
    EXPECT_EQ(i18n->GetString("SHARED"), "Le mien") << "the language's own text wins";
    EXPECT_EQ(i18n->GetString("ONLY_BASE"), "Base seule");
    // Cleared so that the error found below can only come from the next lookup.
    log().Clear();
    EXPECT_EQ(i18n->GetString("MISSING"), "MISSING");
    EXPECT_TRUE(log().Contains(LogLevel::Error,
                               "[KXManager.i18nManager] Couldn't find the FR translation for \"MISSING\""));
    i18n->SetLanguage("EN");
    // The English file does contain EMPTY, but with an empty text; such an entry is treated like a
    // missing one and returns the key.
    EXPECT_EQ(i18n->GetString("EMPTY"), "EMPTY");
    EXPECT_EQ(i18n->GetString("HELLO"), "Hello");
}

TEST_F(I18nTest, InvalidOrMissingFilesKeepTheCurrentLanguage) {
    // ZZ is listed but has no file, while QQ, tried below, has neither a file nor a place in the
    // list.
    I18nManager* i18n = Make({"EN", "XX", "YY", "ZZ", "DE"});
    ASSERT_EQ(i18n->GetLanguage(), "EN");
    int changes = 0;
    i18n->onChange.Add([&] { ++changes; });
    struct Case {
        const char* lang;
        const char* error;
    } cases[] = {
        {"XX", "[KXManager.i18nManager] Invalid translation file I18n/XX: "},
        {"YY", "[KXManager.i18nManager] Invalid translation file I18n/YY: "},
        {"ZZ", "[KXManager.i18nManager] Translation file not found: I18n/ZZ"},
        {"DE", "Invalid translation file I18n/DE: I18n/DE: field 'HELLO': the key \"HELLO\" appears twice"},
        {"QQ", nullptr}};
    // A listed language that fails to load logs two errors, the cause and the general one; QQ
    // fails before a file is tried, so its cause is nullptr and only the general one is checked.
    // After each failure the language, its texts and the stored choice must still be those of EN.
    for (const auto& c : cases) {
        log().Clear();
        i18n->SetLanguage(c.lang);
        if (c.error) {
            EXPECT_TRUE(log().Contains(LogLevel::Error, c.error)) << c.lang;
        }
        EXPECT_TRUE(log().Contains(
            LogLevel::Error, std::string("[KXManager.i18nManager] Language is not available: ") + c.lang));
        EXPECT_EQ(i18n->GetLanguage(), "EN");
        EXPECT_EQ(i18n->GetString("HELLO"), "Hello");
        EXPECT_EQ(KXDataManager::GetLanguage(), "EN");
    }
    EXPECT_EQ(changes, 0);
    i18n->SetLanguage("EN");
    EXPECT_EQ(changes, 1) << "re-setting the current language still raises the change";
}

TEST_F(I18nTest, AnUnavailableCodeIsLoggedWithItsControlCharactersEscaped) {
    I18nManager* i18n = Make({"EN"});
    log().Clear();
    // The explicit length 4 keeps the embedded zero byte; built from the bare literal, the string
    // would end after "E".
    i18n->SetLanguage(std::string("E\0N\n", 4));
    EXPECT_TRUE(
        log().Contains(LogLevel::Error, "[KXManager.i18nManager] Language is not available: E\\x00N\\x0A"));
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and fail the
    // comparison.
    for (const auto& entry : log().entries())
        for (const char ch : entry.message)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "a raw control character reached the log";
    EXPECT_EQ(i18n->GetLanguage(), "EN");
}

TEST_F(I18nTest, ElementsTranslateTheirInitialTextAndFollowChanges) {
    I18nManager* i18n = Make({"EN", "FR"});
    engine::GameObject* label = engine::GameObject::Create("Label");
    // Kept inactive while it is assembled, so that the element looks for its text component only
    // once everything is in place. The initial text "HELLO" serves as the translation key.
    label->SetActive(false);
    label->AddComponent<engine::RichText>()->SetText("HELLO");
    auto* element = label->AddComponent<I18nElement>();
    label->SetActive(true);
    EXPECT_TRUE(element->usingTMPro);
    EXPECT_EQ(label->GetComponent<engine::RichText>()->text(), "Hello");
    i18n->SetLanguage("FR");
    EXPECT_EQ(label->GetComponent<engine::RichText>()->text(), "Bonjour");

    // The plain text wins when an object has both kinds.
    engine::GameObject* both = engine::GameObject::Create("Both");
    both->SetActive(false);
    both->AddComponent<engine::Text>()->SetText("HELLO");
    both->AddComponent<engine::RichText>()->SetText("BYE");
    auto* plainElement = both->AddComponent<I18nElement>();
    both->SetActive(true);
    EXPECT_FALSE(plainElement->usingTMPro);
    EXPECT_EQ(both->GetComponent<engine::Text>()->text(), "Bonjour");
    EXPECT_EQ(both->GetComponent<engine::RichText>()->text(), "BYE");

    engine::DestroyImmediate(label);
    engine::DestroyImmediate(both);
    // Destroyed elements must have taken their handlers off the event, otherwise the language
    // change on the next line would call into dead objects.
    EXPECT_FALSE(i18n->onChange.HasSubscribers());
    i18n->SetLanguage("EN");

    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<I18nElement>();
    // Activation is the moment at which an element without a text component reports the error.
    bare->SetActive(true);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "Text component not found for translation"));
}

TEST_F(I18nTest, ShippedFilesParseAndEveryCatalogLanguageHasAFlag) {
    // Replaces the temporary root set by the constructor; it must happen before the catalog is
    // loaded.
    engine::Resources::SetRoot({});
    auto catalog = engine::Resources::Load<I18nCatalog>("I18nCatalog");
    ASSERT_NE(catalog, nullptr);
    I18nManager* i18n = Make(catalog->languages);
    for (const auto& lang : catalog->languages) {
        // Cleared for each language, so that an error is charged to the language whose file caused
        // it.
        log().Clear();
        i18n->SetLanguage(lang);
        EXPECT_EQ(i18n->GetLanguage(), lang);
        EXPECT_EQ(log().Count(LogLevel::Error), 0u) << lang;
        EXPECT_NE(i18n->GetCurrentSprite(), nullptr) << lang;
        EXPECT_FALSE(i18n->GetString("Ordinal suffix first").empty());
    }
}

} // namespace
