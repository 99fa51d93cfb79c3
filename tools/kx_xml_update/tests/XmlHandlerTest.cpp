/*
 * Checks adding, finding, updating and deleting XML elements by root path, element name and
 * attributes, and applying lists of such edits read from JSON. Most tests run on a fixture that
 * loads the same small Android manifest, edit it through static KXXmlHandler calls or
 * KXXmlUpdates, then inspect the tree, its serialised text or the captured log. A rejected handler
 * call gives a null node or false, while KXXmlUpdates reports through an error string when parsing
 * and a list of errors when applying. Several tests compare the text before and after, since a
 * rejected edit must leave the document untouched.
 */
#include "engine/core/ScopedLogCapture.h"
#include "sdk/tooling/KXXmlHandler.h"
#include "sdk/tooling/KXXmlUpdates.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Karvex::Corevane;
using H = KXXmlHandler;
using A = KXXmlHandler::KXXmlAttribute;
using T = KXXmlHandler::KXAttributeType;

namespace {

// The expected counts below depend on this text: two permissions, and one application holding a
// single activity. Only the android prefix is declared, so a test that sets a tools attribute also
// shows where that namespace gets declared.
constexpr const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.karvex.riot">
    <uses-permission android:name="android.permission.INTERNET" />
    <uses-permission android:name="android.permission.ACCESS_NETWORK_STATE" />
    <application android:label="Riot">
        <activity android:name="com.karvex.MainActivity" />
    </application>
</manifest>
)";

// GoogleTest builds a new fixture object for each TEST_F, so edits and captured log lines do not
// carry over from one test to the next.
class XmlHandlerTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a half-loaded
    // document.
    void SetUp() override { ASSERT_TRUE(doc.load_string(kManifest)); }

    // Serialises the whole document with a fixed indent, so that comparing two results reveals a
    // change anywhere in the tree.
    std::string Text() const {
        std::ostringstream out;
        doc.save(out, "  ");
        return out.str();
    }
    // pugixml compares qualified names as plain text, so a query such as @android:name needs no
    // namespace registration but does depend on the prefix written in the document.
    size_t Count(const char* xpath) const { return doc.select_nodes(xpath).size(); }
    pugi::xml_node root() { return doc.document_element(); }

    pugi::xml_document doc;
    engine::ScopedLogCapture log;
};

// The attribute name carries no prefix; T::Android leaves the handler to find the one the document
// binds to that namespace.
H::KXXmlElement Permission(std::string name) {
    return {"/manifest", "uses-permission", {A("name", T::Android, std::move(name))}};
}

TEST_F(XmlHandlerTest, CreateElementTwiceAddsOneNodeAfterItsSiblings) {
    const auto vibrate = Permission("android.permission.VIBRATE");
    pugi::xml_node first = H::CreateElement(doc, root(), vibrate);
    pugi::xml_node second = H::CreateElement(doc, root(), vibrate);

    // Node equality means the same node in the tree, not equal content, so this shows that the
    // second call returned the existing element. The count therefore goes from 2 to 3, not 4.
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count("/manifest/uses-permission"), 3u);
    // After the last permission, in the document's own android prefix.
    EXPECT_STREQ(first.previous_sibling().attribute("android:name").value(),
                 "android.permission.ACCESS_NETWORK_STATE");
    EXPECT_STREQ(first.attribute("android:name").value(), "android.permission.VIBRATE");
}

TEST_F(XmlHandlerTest, CreateElementPlacement) {
    pugi::xml_node before = H::CreateElement(doc, root(), Permission("A"), true);
    // child() returns the first match in document order, so equality puts the new node ahead of
    // the INTERNET permission.
    EXPECT_EQ(before, root().child("uses-permission")) << "inserted before the first of its name";

    // The application holds only an activity, so there is no meta-data sibling to be placed next
    // to.
    H::KXXmlElement meta{"/manifest/application", "meta-data", {A("name", T::Android, "sdk.key")}};
    pugi::xml_node appended = H::CreateElement(doc, root(), meta);
    EXPECT_EQ(appended, root().child("application").last_child()) << "appended when none of its name exists";
}

TEST_F(XmlHandlerTest, RootPathWithoutSlashLogsAndChangesNothing) {
    const std::string before = Text();
    H::KXXmlElement element{"manifest", "uses-permission", {A("name", T::Android, "X")}};

    EXPECT_FALSE(H::GetElementRoot(root(), element));
    EXPECT_FALSE(H::CreateElement(doc, root(), element));
    // The final true asks for creation when nothing matches, yet a rejected root path must still
    // prevent it.
    EXPECT_FALSE(H::UpdateElement(doc, root(), element, {A("name", T::Android, "Y")}, true));
    // This permission does exist in the manifest, so the false result comes from the path and not
    // from a failed match.
    EXPECT_FALSE(H::DeleteNode(
        root(), {"manifest", "uses-permission", {A("name", T::Android, "android.permission.INTERNET")}}));

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Root Path must start with a'/'"));
    EXPECT_EQ(Text(), before);
}

TEST_F(XmlHandlerTest, BadOrEmptyRootPathsSelectNothing) {
    const std::string before = Text();
    // The two paths fail differently: the first is malformed XPath, the second is well formed but
    // finds nothing. Each has its own log message, checked below.
    EXPECT_FALSE(H::CreateElement(doc, root(), {"/manifest/[", "x", {}}));
    EXPECT_FALSE(H::CreateElement(doc, root(), {"/nothing/here", "x", {}}));
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not a valid XPath"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "selects no element"));
    // "" is the document's root element itself.
    EXPECT_EQ(H::GetElementRoot(root(), {"", "x", {}}), root());
}

TEST_F(XmlHandlerTest, AttributeValuesWithQuotesMatchExactly) {
    // XPath 1.0 string literals have no escape character, so a value pasted between fixed quotes
    // could end the literal early and change the query. These values mix both quote kinds and a
    // closing bracket.
    for (const std::string value : {"it's", "say \"hi\"", "both ' and \"", "]'or'1'='1", ""}) {
        H::KXXmlElement element{"/manifest/application",
                                "meta-data",
                                {A("name", T::Android, "quoted"), A("value", T::Android, value)}};
        pugi::xml_node made = H::CreateElement(doc, root(), element);
        ASSERT_TRUE(made) << value;
        // All the elements made here share the name "quoted" and differ only in value. A looser
        // match would return one from an earlier pass instead of the node just made.
        EXPECT_EQ(H::GetExistingNode(root(), element), made) << value;
        EXPECT_EQ(H::CreateElement(doc, root(), element), made) << value;
    }
    // One element per value: the repeated CreateElement in each pass must not add another.
    EXPECT_EQ(Count("//meta-data"), 5u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(XmlHandlerTest, MatchingUsesLocalNamesInAnyNamespace) {
    H::KXXmlElement plain{
        "/manifest/application", "activity", {A("name", T::None, "com.karvex.MainActivity")}};
    // The manifest spells this attribute android:name, and an unprefixed name of type None still
    // finds it.
    EXPECT_TRUE(H::GetExistingNode(root(), plain));
    H::KXXmlElement other{"/manifest/application", "activity", {A("name", T::None, "com.karvex.Other")}};
    EXPECT_FALSE(H::GetExistingNode(root(), other));
    // Every listed attribute must match.
    H::KXXmlElement partly{
        "/manifest/application",
        "activity",
        {A("name", T::None, "com.karvex.MainActivity"), A("exported", T::Android, "true")}};
    // The activity has the right name but no exported attribute, so one match out of two is not
    // enough.
    EXPECT_FALSE(H::GetExistingNode(root(), partly));
}

TEST_F(XmlHandlerTest, UpdateAndDelete) {
    H::KXXmlElement activity{
        "/manifest/application", "activity", {A("name", T::Android, "com.karvex.MainActivity")}};
    EXPECT_TRUE(H::UpdateElement(doc, root(), activity,
                                 {A("exported", T::Android, "true"), A("replace", T::Tools, "x")}));
    pugi::xml_node node = root().child("application").child("activity");
    EXPECT_STREQ(node.attribute("android:exported").value(), "true");
    EXPECT_STREQ(node.attribute("tools:replace").value(), "x");
    // The attribute was set on the activity, but the missing tools declaration is added to the
    // document's root element.
    EXPECT_STREQ(root().attribute("xmlns:tools").value(), H::kToolsNamespace)
        << "tools namespace declared once";

    H::KXXmlElement missing{"/manifest/application", "service", {A("name", T::Android, "Push")}};
    // Without the last argument a missing element is left missing; the same call with true, two
    // lines down, creates it.
    EXPECT_FALSE(H::UpdateElement(doc, root(), missing, {A("name", T::Android, "Push2")}));
    EXPECT_EQ(Count("//service"), 0u);
    EXPECT_TRUE(H::UpdateElement(doc, root(), missing, {A("name", T::Android, "Push2")}, true));
    EXPECT_STREQ(root().child("application").child("service").attribute("android:name").value(), "Push2")
        << "created with the new attributes in place of its own";

    EXPECT_TRUE(H::DeleteNode(root(), Permission("android.permission.INTERNET")));
    // The first call already removed the only match, so repeating it reports false. Of the two
    // original permissions, ACCESS_NETWORK_STATE remains.
    EXPECT_FALSE(H::DeleteNode(root(), Permission("android.permission.INTERNET")));
    EXPECT_EQ(Count("/manifest/uses-permission"), 1u);
}

TEST_F(XmlHandlerTest, SetAttributeNamespaces) {
    pugi::xml_document bare;
    // The Android namespace is bound to the prefix "a" here, so a hard-coded "android:" would fail
    // the first check below.
    ASSERT_TRUE(bare.load_string(
        R"(<manifest xmlns:a="http://schemas.android.com/apk/res/android"><x/></manifest>)"));
    pugi::xml_node x = bare.document_element().child("x");
    // The Xmlns entry stands ahead of the Tools entry. Taken in that order, the prefix is already
    // declared on x when tools:node is written, and the root needs no declaration.
    H::SetAttributes(x, {A("name", T::Android, "n"), A("tools", T::Xmlns, H::kToolsNamespace),
                         A("node", T::Tools, "merge"), A("plain", T::None, "p")});
    EXPECT_STREQ(x.attribute("a:name").value(), "n") << "the prefix already bound to the namespace";
    EXPECT_STREQ(x.attribute("xmlns:tools").value(), H::kToolsNamespace);
    EXPECT_STREQ(x.attribute("tools:node").value(), "merge");
    EXPECT_FALSE(bare.document_element().attribute("xmlns:tools")) << "declared on x, in scope there";
    EXPECT_STREQ(x.attribute("plain").value(), "p");

    // A space cannot appear in an XML name, so the call must fail and add nothing.
    EXPECT_FALSE(H::SetAttribute(x, A("bad name", T::None, "v")));
    EXPECT_FALSE(x.attribute("bad name"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'bad name' is not a valid attribute name"));
}

TEST(XmlHandlerLiteralTest, XPathLiterals) {
    // Single quotes are the default, and double quotes are used when the text holds a single
    // quote. With both kinds, the text is split at each single quote: a"b'c becomes the pieces
    // a"b, ' and c, joined by concat.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "'plain'"},
        {"it's", "\"it's\""},
        {"a\"b'c", "concat('a\"b', \"'\", 'c')"},
        {"'", "\"'\""},
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(H::XPathLiteral(text), literal) << text;
}

TEST(XmlUpdatesTest, ParseNamesTheBadEntry) {
    // Each pair is a JSON input and a fragment of the expected error, which names the entry by
    // zero-based index. The type 4294967297 is 2^32 + 1, which would wrap to the valid number 1 if
    // narrowed to 32 bits before the range check.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"op": "create"})", "the updates must be a list"},
        {R"([{"elementName": "x"}])", "update 0: missing \"op\""},
        {R"([{"op": "create", "elementName": "x"}, {"op": "move", "elementName": "y"}])",
         "update 1: unknown op 'move'"},
        {R"([{"op": "create", "elementName": "x", "attributes": [{"name": "n", "value": "v", "type": "Androd"}]}])",
         "update 0.attributes[0]: \"type\" must be None, Android, Xmlns or Tools"},
        {R"([{"op": "update", "elementName": "x", "createIfNotFound": "yes"}])",
         "update 0: \"createIfNotFound\" must be true or false"},
        {R"([{"op": "create", "elementName": "x", "attributes": [{"name": "n", "value": "a\u0000b"}]}])",
         "update 0.attributes[0]: \"value\" holds a NUL character"},
        {R"([{"op": "create", "elementName": "x\u0000y"}])",
         "update 0: \"elementName\" holds a NUL character"},
        {R"([{"op": "create", "elementName": "x", "attributes": [{"name": "n", "value": "v", "type": 4294967297}]}])",
         "update 0.attributes[0]: \"type\" must be None, Android, Xmlns or Tools"},
        {R"([{"op": "create", "elementName": "x", "attributes": [{"name": "n", "value": "v", "type": -1}]}])",
         "\"type\" must be None"},
        {R"([{"op": "update", "elementName": "x", "creatIfNotFound": true}])",
         "update 0: unknown key \"creatIfNotFound\""},
        {R"([{"op": "create", "elementName": "x", "attributes": [{"name": "n", "value": "v", "kind": 1}]}])",
         "update 0.attributes[0]: unknown key \"kind\""},
    };
    for (const auto& [json, message] : cases) {
        KXXmlUpdates updates;
        std::string error;
        EXPECT_FALSE(updates.Parse(nlohmann::json::parse(json), error)) << json;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        // The "move" case has a good first entry, so an empty list shows that one bad entry
        // discards the whole input.
        EXPECT_TRUE(updates.updates.empty());
    }
}

TEST_F(XmlHandlerTest, UpdatesApplyAndReportFailures) {
    KXXmlUpdates updates;
    std::string error;
    // The entries cover three ways to give a type: the name "Android", the number 1, and none at
    // all. The last still finds android:name, because matching goes by local name.
    ASSERT_TRUE(updates.Parse(nlohmann::json::parse(R"([
        {"op": "create", "rootPath": "/manifest", "elementName": "uses-permission",
         "attributes": [{"name": "name", "type": "Android", "value": "android.permission.VIBRATE"}]},
        {"op": "delete", "rootPath": "/manifest", "elementName": "uses-permission",
         "attributes": [{"name": "name", "type": 1, "value": "android.permission.INTERNET"}]},
        {"op": "update", "rootPath": "/manifest/application", "elementName": "activity",
         "attributes": [{"name": "name", "value": "com.karvex.MainActivity"}],
         "newAttributes": [{"name": "screenOrientation", "type": "Android", "value": "portrait"}]}
    ])"),
                              error))
        << error;
    std::vector<std::string> errors;
    EXPECT_TRUE(updates.Apply(doc, errors));
    EXPECT_EQ(Count("/manifest/uses-permission[@android:name='android.permission.VIBRATE']"), 1u);
    EXPECT_EQ(Count("/manifest/uses-permission[@android:name='android.permission.INTERNET']"), 0u);
    EXPECT_EQ(Count("//activity[@android:screenOrientation='portrait']"), 1u);

    // Parsing again into the same object must replace the three earlier updates. Had they stayed,
    // the repeated delete of INTERNET would add a second error and this entry would not be number
    // 0.
    ASSERT_TRUE(updates.Parse(
        nlohmann::json::parse(R"([{"op": "create", "rootPath": "manifest", "elementName": "x"}])"), error));
    EXPECT_FALSE(updates.Apply(doc, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("update 0 (x): root path 'manifest' selects no element"), std::string::npos);
}

TEST_F(XmlHandlerTest, UpdatesThatMatchNothingOrWouldAddASecondRootAreErrors) {
    struct Case {
        const char* updates;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"op": "update", "rootPath": "/manifest", "elementName": "uses-permission",
              "attributes": [{"name": "name", "value": "android.permission.CAMERA"}],
              "newAttributes": [{"name": "required", "value": "false"}]}])",
         "update 0 (uses-permission): matched no element, nothing updated"},
        {R"([{"op": "delete", "rootPath": "/manifest", "elementName": "service"}])",
         "update 0 (service): matched no element, nothing deleted"},
        {R"([{"op": "create", "rootPath": "/", "elementName": "manifest"}])",
         "update 0 (manifest): root path '/' selects no element"},
    };
    // Taken once for all the cases: each must leave the document as it was, so the next starts
    // from the same manifest.
    const std::string before = Text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        KXXmlUpdates updates;
        std::string error;
        // These inputs are well formed, so parsing accepts them; the errors appear only when they
        // are applied to a document.
        ASSERT_TRUE(updates.Parse(nlohmann::json::parse(c.updates), error)) << error;
        std::vector<std::string> errors;
        EXPECT_FALSE(updates.Apply(doc, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(Text(), before);
    }
    // The path "/" selects the document node, and adding a child there would give the document two
    // root elements, which XML does not allow.
    EXPECT_FALSE(H::CreateElement(doc, doc, {"/", "second", {}})) << "the document node is no element root";
    EXPECT_EQ(Text(), before);
}

} // namespace
