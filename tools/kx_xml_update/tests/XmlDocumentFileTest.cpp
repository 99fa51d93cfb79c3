/*
 * Tests how XML documents are loaded and saved on disk, in a temporary folder made afresh for each
 * test. UpdateDocument resolves a path inside the data folder, parses the file, lets a callback
 * edit it and saves; SaveDocument is also called directly to control the temporary names and what
 * stands at the target. The checks compare file contents, links and directory entries afterwards,
 * so that a refused or failed save is seen to change nothing. When the tool's path is compiled in,
 * the last test runs it as a separate process.
 */
#include "engine/core/ScopedLogCapture.h"
#include "sdk/tooling/KXXmlHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace Karvex::Corevane;
using H = KXXmlHandler;
namespace fs = std::filesystem;

namespace {

// Declares the android prefix on the root, so attributes written as android:name belong to a known
// namespace.
constexpr const char* kManifest =
    R"(<manifest xmlns:android="http://schemas.android.com/apk/res/android"><application /></manifest>)";

// A data folder with Plugins/Android/AndroidManifest.xml and a file beside the folder.
class XmlDocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time in separate folders.
        // Leftovers under the same name are removed before use.
        base = fs::temp_directory_path() / ("kx_xml_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        data = base / "Assets";
        fs::create_directories(data / "Plugins/Android");
        Write(manifest(), kManifest);
        // Lies beside the data folder, not in it, so any change to its text shows that a write
        // went outside.
        Write(base / "outside.xml", "<outside/>");
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path manifest() const { return data / "Plugins/Android/AndroidManifest.xml"; }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next call reads it.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path base, data;
    // Made anew with the fixture for each test, so a message found here was logged during that
    // same test.
    engine::ScopedLogCapture log;
};

TEST_F(XmlDocumentFileTest, UpdateDocumentSavesTheEdits) {
    const bool ok = H::UpdateDocument(
        data, "Plugins/Android/AndroidManifest.xml", [](pugi::xml_document& doc, pugi::xml_node root) {
            // The attribute is given as plain "name" with type Android, and is expected in the
            // file as android:name.
            H::CreateElement(
                doc, root,
                {"/manifest", "uses-permission", {{"name", H::KXAttributeType::Android, "VIBRATE"}}});
        });
    ASSERT_TRUE(ok);
    EXPECT_NE(Read(manifest()).find(R"(<uses-permission android:name="VIBRATE" />)"), std::string::npos)
        << Read(manifest());
    EXPECT_FALSE(fs::exists(manifest().string() + ".tmp"));
}

TEST_F(XmlDocumentFileTest, PathsOutsideTheDataFolderAreRefused) {
    // The path "link.xml" looks harmless as text; it leads outside only once the link is resolved,
    // so checking the text is not enough.
    fs::create_symlink(base / "outside.xml", data / "link.xml");
    bool ran = false;
    // Covers a step up, an absolute path, a climb hidden behind a real folder, a link, backslashes
    // and an empty path. In "Plugins/../../outside.xml" the first ".." returns to the data folder
    // and the second leaves it.
    for (const std::string& path : std::vector<std::string>{"../outside.xml", (base / "outside.xml").string(),
                                                            "Plugins/../../outside.xml", "link.xml",
                                                            "Plugins\\Android\\AndroidManifest.xml", ""}) {
        EXPECT_FALSE(H::UpdateDocument(data, path, [&](pugi::xml_document&, pugi::xml_node) { ran = true; }))
            << path;
    }
    // The callback must not run at all: a path is refused before anything is parsed or edited.
    EXPECT_FALSE(ran);
    EXPECT_EQ(Read(base / "outside.xml"), "<outside/>");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused path '../outside.xml'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused path 'link.xml': it leads outside"));
    // The tool works in a data folder given to it, and says so.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "paths are relative to the data folder"));
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find("assets folder"), std::string::npos) << entry.message;
}

TEST_F(XmlDocumentFileTest, MalformedOrMissingDocumentsAreLeftAlone) {
    // The application element is never closed, so the parser rejects the text.
    Write(manifest(), "<manifest><application></manifest>");
    bool ran = false;
    auto mark = [&](pugi::xml_document&, pugi::xml_node) { ran = true; };
    EXPECT_FALSE(H::UpdateDocument(data, "Plugins/Android/AndroidManifest.xml", mark));
    EXPECT_FALSE(H::UpdateDocument(data, "Plugins/Android/Missing.xml", mark));
    EXPECT_FALSE(ran);
    // The broken text must survive exactly, with no repaired or empty document written over it.
    EXPECT_EQ(Read(manifest()), "<manifest><application></manifest>");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not valid XML"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no XML file at"));
}

TEST_F(XmlDocumentFileTest, APlantedTemporaryFileIsNeverFollowedOrReplaced) {
    // An obvious name for a temporary file, taken in advance by a link that leads outside the data
    // folder.
    const fs::path planted = manifest().string() + ".tmp";
    fs::create_symlink(base / "outside.xml", planted);
    ASSERT_TRUE(H::UpdateDocument(data, "Plugins/Android/AndroidManifest.xml",
                                  [](pugi::xml_document& doc, pugi::xml_node root) {
                                      H::CreateElement(doc, root, {"/manifest", "uses-feature", {}});
                                  }));
    EXPECT_EQ(Read(base / "outside.xml"), "<outside/>");
    // The manifest must still be a regular file: had the link been renamed into its place, later
    // writes would go to the linked file.
    EXPECT_FALSE(fs::is_symlink(manifest()));
    EXPECT_NE(Read(manifest()).find("uses-feature"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(planted)) << "left where it was";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(manifest().parent_path()))
        ++entries;
    // The two entries are the manifest and the planted link.
    EXPECT_EQ(entries, 2u) << "no temporary file left behind";
}

// Temporary names already taken (a link to a file elsewhere, a dangling link, a file) are skipped:
// nothing is written through them, nothing they point at is made, and each stays as it was.
TEST_F(XmlDocumentFileTest, TakenTemporaryNamesAreSkippedNeverFollowed) {
    const fs::path folder = manifest().parent_path();
    fs::create_symlink(base / "outside.xml", folder / "t1");
    // The target does not exist, so a check that follows links would take this name for free, and
    // opening it for writing would create a file outside the folder.
    fs::create_symlink(base / "made-through-link.xml", folder / "t2");
    Write(folder / "t3", "planted");
    const std::vector<std::string> names{"t1", "t2", "t3", "t4"};
    size_t next = 0;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<manifest><uses-feature/></manifest>"));

    // The name source is passed in to make the order known. t1, t2 and t3 are taken, so t4 is used
    // after four calls; at() would throw if a fifth name were asked for.
    ASSERT_TRUE(H::SaveDocument(doc, manifest(), [&] { return names.at(next++); }));
    EXPECT_EQ(next, 4u);
    EXPECT_NE(Read(manifest()).find("uses-feature"), std::string::npos);
    EXPECT_FALSE(fs::is_symlink(manifest()));
    EXPECT_EQ(Read(base / "outside.xml"), "<outside/>");
    EXPECT_FALSE(fs::exists(base / "made-through-link.xml"));
    // Reading the links themselves, not what they lead to, shows that they were neither replaced
    // nor redirected.
    EXPECT_EQ(fs::read_symlink(folder / "t1"), base / "outside.xml");
    EXPECT_EQ(fs::read_symlink(folder / "t2"), base / "made-through-link.xml");
    EXPECT_EQ(Read(folder / "t3"), "planted");
    EXPECT_FALSE(fs::exists(folder / "t4")) << "renamed into the document's place";
}

// A link put in the document's place after it was read is refused, not written through.
TEST_F(XmlDocumentFileTest, ALinkInTheDocumentsPlaceIsNotWrittenThrough) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<manifest/>"));
    // The document is already in memory, so the exchange happens between reading and saving, and
    // the save has to look at the target again.
    fs::remove(manifest());
    fs::create_symlink(base / "outside.xml", manifest());
    EXPECT_FALSE(H::SaveDocument(doc, manifest()));
    EXPECT_EQ(Read(base / "outside.xml"), "<outside/>");
    EXPECT_TRUE(fs::is_symlink(manifest()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "it is no longer a regular file"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(manifest().parent_path()))
        ++entries;
    // The one entry is the link itself.
    EXPECT_EQ(entries, 1u) << "no temporary file left behind";
}

TEST_F(XmlDocumentFileTest, ADocumentWithTwoRootsIsNeverWritten) {
    const std::string before = Read(manifest());
    // The callback does run here and adds a second root. Well-formed XML has exactly one, so the
    // refusal has to come after the edit and before the write.
    EXPECT_FALSE(
        H::UpdateDocument(data, "Plugins/Android/AndroidManifest.xml",
                          [](pugi::xml_document& doc, pugi::xml_node) { doc.append_child("second"); }));
    EXPECT_EQ(Read(manifest()), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the document would have 2 root elements"));
}

#ifdef KX_XML_UPDATE_EXE
// The command-line tool end to end: it writes only when every update applied.
TEST_F(XmlDocumentFileTest, CommandLineTool) {
    const fs::path good = base / "good.json", bad = base / "bad.json";
    // The value holds both kinds of quote. Inside a double-quoted attribute the apostrophe can
    // stay, but the double quotes must be written as &quot;.
    Write(good, R"([{"op": "create", "rootPath": "/manifest/application", "elementName": "meta-data",
                     "attributes": [{"name": "name", "type": "Android", "value": "key"},
                                    {"name": "value", "type": "Android", "value": "it's \"v\""}]}])");
    // The first update is valid; the second root path lacks its leading slash. The document must
    // stay untouched although part of the list could be applied.
    Write(bad, R"([{"op": "create", "rootPath": "/manifest", "elementName": "a"},
                    {"op": "create", "rootPath": "manifest", "elementName": "b"}])");
    // Sends both output streams to out.txt, so error messages can be searched, and returns the
    // exit code, or -1 when the process did not end normally.
    auto run = [&](const std::string& args) {
        const std::string cmd = std::string(KX_XML_UPDATE_EXE) + " --data " + data.string() + " " + args +
                                " > " + (base / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string before = Read(manifest());
    EXPECT_EQ(run("Plugins/Android/AndroidManifest.xml " + bad.string()), 1);
    EXPECT_EQ(Read(manifest()), before) << "a failed update leaves the document as it was";
    EXPECT_EQ(run("../outside.xml " + good.string()), 1);
    EXPECT_EQ(run("Plugins/Android/AndroidManifest.xml " + good.string()), 0) << Read(base / "out.txt");
    // Running the same list again succeeds and adds nothing, because an element that is already
    // there is not created twice. Equal first and last positions of "meta-data" confirm it.
    EXPECT_EQ(run("Plugins/Android/AndroidManifest.xml " + good.string()), 0);
    const std::string after = Read(manifest());
    EXPECT_NE(after.find(R"(android:value="it's &quot;v&quot;")"), std::string::npos) << after;
    EXPECT_EQ(after.find("meta-data"), after.rfind("meta-data")) << "applied twice, added once";

    // Each of these changes nothing, says why (naming the update) and fails the run.
    const std::pair<const char*, std::vector<std::string>> failing[] = {
        {R"([{"op": "create", "rootPath": "/", "elementName": "manifest"}])",
         {"update 0 (manifest): root path '/' selects no element"}},
        {R"([{"op": "delete", "rootPath": "/manifest", "elementName": "service"}])", {"matched no element"}},
        {R"([{"op": "update", "elementName": "activity", "newAttributes": [], "creatIfNotFound": true}])",
         {"update 0: unknown key \"creatIfNotFound\""}},
        // Every update that matched nothing is told, not just the first.
        {R"([{"op": "update", "rootPath": "/manifest", "elementName": "service",
              "newAttributes": [{"name": "enabled", "value": "false"}]},
             {"op": "create", "rootPath": "/manifest", "elementName": "uses-feature"},
             {"op": "delete", "rootPath": "/manifest", "elementName": "receiver"}])",
         {"update 0 (service): matched no element, nothing updated",
          "update 2 (receiver): matched no element, nothing deleted"}},
        {R"([{"op": "create", "elementName": "a"},
             {"op": "create", "elementName": "b", "attributes": [{"name": "n", "value": "x\u0000y"}]}])",
         {"update 1.attributes[0]: \"value\" holds a NUL character"}},
        {R"([{"op": "create", "elementName": "a",
              "attributes": [{"name": "n", "value": "v", "type": 4294967297}]}])",
         {"update 0.attributes[0]: \"type\" must be None, Android, Xmlns or Tools"}},
    };
    for (const auto& [updates, messages] : failing) {
        Write(bad, updates);
        EXPECT_EQ(run("Plugins/Android/AndroidManifest.xml " + bad.string()), 1) << updates;
        // Compared with the text after the successful runs, not with the original manifest. In the
        // list with three updates, the middle one is valid and must still not reach the file.
        EXPECT_EQ(Read(manifest()), after) << updates;
        const std::string out = Read(base / "out.txt");
        for (const auto& message : messages)
            EXPECT_NE(out.find(message), std::string::npos) << out;
    }
}
#endif

} // namespace
