#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Karvex::Corevane {

// Build-time edits of the project's XML documents (the application manifest): select, create,
// update and delete elements, with attributes in the Android namespaces.
class KXXmlHandler {
public:
    // Namespace of an attribute.
    enum class KXAttributeType : int { None = 0, Android = 1, Xmlns = 2, Tools = 3 };

    // One attribute to match or set.
    struct KXXmlAttribute {
        std::string name;
        KXAttributeType kxAttributeType = KXAttributeType::None;
        std::string kxAttributeTypeName;
        std::string value;

        KXXmlAttribute() = default;
        KXXmlAttribute(std::string attributeName, KXAttributeType type, std::string attributeValue);
        KXXmlAttribute(std::string attributeName, std::string typeName, std::string attributeValue);
    };

    // An element: where it lives, its name and the attributes that identify it.
    struct KXXmlElement {
        // "" for the document's root element, else an XPath starting with "/".
        std::string rootPath;
        std::string elementName;
        std::vector<KXXmlAttribute> attributes;
    };

    // The Android resource namespace and the Android tools namespace.
    static constexpr const char* kAndroidNamespace = "http://schemas.android.com/apk/res/android";
    static constexpr const char* kToolsNamespace = "http://schemas.android.com/tools";

    // Loads `filePath` under the project's data folder (the assets root), runs `updates` with the
    // document and its root element and saves it back. False (logged, file untouched) when the
    // path leaves the folder or the file cannot be read or written.
    static bool UpdateDocument(const std::string& filePath,
                               const std::function<void(pugi::xml_document&, pugi::xml_node)>& updates);
    // The same under `dataFolder`.
    static bool UpdateDocument(const std::filesystem::path& dataFolder, const std::string& filePath,
                               const std::function<void(pugi::xml_document&, pugi::xml_node)>& updates);
    // Reads `filePath` under `dataFolder` into `doc`; the file's resolved path, or nullopt (logged)
    // when the path is refused or the file is missing or malformed.
    static std::optional<std::filesystem::path> LoadDocument(const std::filesystem::path& dataFolder,
                                                             const std::string& filePath,
                                                             pugi::xml_document& doc);
    // Writes `doc` to `file` through a temporary file made exclusively in the same folder, so a
    // failed write leaves the old one; no link planted there is followed. False (logged) otherwise.
    static bool SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file);
    // The same, taking the temporary names to try from `tempName` (tests plant files under them).
    static bool SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file,
                             const std::function<std::string()>& tempName);

    // The node `element.rootPath` selects from `root` (root itself for ""); none, with an error
    // logged, for a path without a leading "/", a bad XPath or one that selects nothing.
    static pugi::xml_node GetElementRoot(pugi::xml_node root, const KXXmlElement& element);
    // The first node under the element root named `elementName` carrying every attribute of the
    // element (same local name in any namespace, same value), or none.
    static pugi::xml_node GetExistingNode(pugi::xml_node root, const KXXmlElement& element);
    // Adds the element unless a matching node exists: appended to the element root when it has
    // no node of that name, else before the first (insertBefore) or after the last such node.
    // Returns the matching or new node (none when the root path fails).
    static pugi::xml_node CreateElement(pugi::xml_document& doc, pugi::xml_node root,
                                        const KXXmlElement& element, bool insertBefore = false);
    // Sets `newAttributes` on the matching node; without one, creates the element with
    // `newAttributes` when createIfNotFound. True when a node was updated or created.
    static bool UpdateElement(pugi::xml_document& doc, pugi::xml_node root, const KXXmlElement& element,
                              const std::vector<KXXmlAttribute>& newAttributes, bool createIfNotFound = false,
                              bool insertBefore = false);
    // Removes the matching node; true when there was one.
    static bool DeleteNode(pugi::xml_node root, const KXXmlElement& element);
    // Sets each attribute on `node`.
    static void SetAttributes(pugi::xml_node node, const std::vector<KXXmlAttribute>& attributes);
    // Sets one attribute in its namespace (declaring the namespace on the document element when
    // it is not in scope yet). Refuses, with an error, a name that is no XML name.
    static bool SetAttribute(pugi::xml_node node, const KXXmlAttribute& attribute);

    // `text` as an XPath string literal (concat() when it holds both kinds of quote).
    static std::string XPathLiteral(const std::string& text);
    // True for a well-formed XML name ("uses-permission", "android:name").
    static bool IsXmlName(const std::string& name);
};

} // namespace Karvex::Corevane
