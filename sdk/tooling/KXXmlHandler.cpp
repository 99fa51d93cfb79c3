/*
 * Edits XML files on disk through pugixml. UpdateDocument loads a file from inside a data folder,
 * hands the parsed tree to a callback and writes the result over the same file. In the callback,
 * elements are found with XPath queries built from a root path, an element name and attribute
 * values, then created, changed or removed. Attribute names get their namespace prefix from the
 * declarations in scope, adding one where needed. Failures are logged and returned as false,
 * nullopt or an empty node, so callers must check results.
 */
#include "sdk/tooling/KXXmlHandler.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Karvex::Corevane {

namespace {

constexpr const char* kLogPrefix = "[Corevane - Xml] ";

void LogError(const std::string& message) {
    engine::Log::Error(kLogPrefix + message);
}

// The prefix bound to `uri` in the scope of `node`, if any.
std::optional<std::string> PrefixInScope(pugi::xml_node node, const std::string& uri) {
    // Walks from the node outwards, so the nearest declaration of the namespace wins. The walk
    // ends at the document node, which is not an element.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        for (pugi::xml_attribute a : n.attributes()) {
            // Only prefixed declarations count: "xmlns:android" yields "android" once its six
            // leading characters are cut. A plain "xmlns" is passed over because a default
            // namespace does not apply to attributes.
            const std::string name = a.name();
            if (name.rfind("xmlns:", 0) == 0 && uri == a.value())
                return name.substr(6);
        }
    return std::nullopt;
}

// The prefix for `uri`, declared as `preferred` on the document element when not yet in scope.
std::string EnsurePrefix(pugi::xml_node node, const std::string& uri, const std::string& preferred) {
    // An existing prefix is reused whatever it is called. If the file binds the Android namespace
    // to "a", attributes are written as a:name.
    if (auto prefix = PrefixInScope(node, uri))
        return *prefix;
    // Climbs to the outermost element, where a declaration is in scope for the whole document and
    // later calls will find it again.
    pugi::xml_node top = node;
    while (top.parent() && top.parent().type() == pugi::node_element)
        top = top.parent();
    // If "android" is taken on that element, the loop tries android2, then android3, until a name
    // is free.
    std::string prefix = preferred;
    // Avoid rebinding a prefix the document already uses for another namespace.
    for (int i = 2; top.attribute(("xmlns:" + prefix).c_str()); ++i)
        prefix = preferred + std::to_string(i);
    top.append_attribute(("xmlns:" + prefix).c_str()) = uri.c_str();
    return prefix;
}

// 'path', built by appends: GCC 12 warns (-Wrestrict, wrongly) on "'" + path + "'".
std::string InQuotes(const std::filesystem::path& path) {
    std::string out;
    out += '\'';
    out += path.string();
    out += '\'';
    return out;
}

// The message of a refused path, naming the folder the tool works in.
std::string DataFolderWording(std::string why) {
    const std::string assets = "assets folder";
    // The search resumes where the replacement was made. The new wording does not contain the old
    // one, so the loop ends.
    for (size_t at = why.find(assets); at != std::string::npos; at = why.find(assets, at))
        why.replace(at, assets.size(), "data folder");
    return why;
}

// An open file descriptor, closed with its owner.
struct FileDescriptor {
    // A negative number means that no file is held, which lets a descriptor be declared before the
    // file is opened.
    explicit FileDescriptor(int f) : fd(f) {}
    ~FileDescriptor() { Close(); }
    // A copy would close the same number twice, and by then the number could belong to another
    // open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Closes now; false when the close reported an error (a write that did not reach the file).
    bool Close() {
        const bool ok = fd < 0 || ::close(fd) == 0;
        // Reset even after a failed close, so that neither a second call nor the destructor closes
        // the number again.
        fd = -1;
        return ok;
    }
    int fd;
};

// "NAME.tmp-" and 16 random hex digits: a name nobody can guess ahead.
std::string TemporaryName(const std::string& name) {
    static std::random_device device;
    // Each digit carries 4 random bits, so the 16 digits give 64 bits.
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string out = name;
    out += ".tmp-";
    for (int i = 0; i < 16; ++i)
        out += "0123456789abcdef"[digit(device)];
    return out;
}

// Takes an unsigned char because isalpha and isdigit are undefined for negative values. Bytes from
// 0x80 up are accepted as parts of UTF-8 characters without being decoded.
bool IsNameStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == ':' || c >= 0x80;
}
bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || std::isdigit(c) || c == '-' || c == '.';
}

} // namespace

KXXmlHandler::KXXmlAttribute::KXXmlAttribute(std::string attributeName, KXAttributeType type,
                                             std::string attributeValue)
    : name(std::move(attributeName)), kxAttributeType(type), value(std::move(attributeValue)) {}

KXXmlHandler::KXXmlAttribute::KXXmlAttribute(std::string attributeName, std::string typeName,
                                             std::string attributeValue)
    : name(std::move(attributeName)), kxAttributeTypeName(std::move(typeName)),
      value(std::move(attributeValue)) {}

bool KXXmlHandler::UpdateDocument(const std::string& filePath,
                                  const std::function<void(pugi::xml_document&, pugi::xml_node)>& updates) {
    return UpdateDocument(engine::Resources::Root(), filePath, updates);
}

bool KXXmlHandler::UpdateDocument(const std::filesystem::path& dataFolder, const std::string& filePath,
                                  const std::function<void(pugi::xml_document&, pugi::xml_node)>& updates) {
    pugi::xml_document doc;
    const auto file = LoadDocument(dataFolder, filePath, doc);
    if (!file)
        return false;
    // An empty callback is allowed; the file is then just parsed and written back. The callback
    // returns nothing, so the document is saved whatever it did, unless it left a number of root
    // elements other than one.
    if (updates)
        updates(doc, doc.document_element());
    return SaveDocument(doc, *file);
}

std::optional<std::filesystem::path> KXXmlHandler::LoadDocument(const std::filesystem::path& dataFolder,
                                                                const std::string& filePath,
                                                                pugi::xml_document& doc) {
    // The path comes from build settings or the command line: keep it inside the data folder.
    if (const std::string why = engine::AssetPaths::CheckSyntax(filePath); !why.empty()) {
        LogError("refused path '" + filePath + "': " + DataFolderWording(why));
        return std::nullopt;
    }
    // With an error_code the filesystem calls report failure here instead of throwing.
    std::error_code ec;
    // Resolves links in the folder's own path, so that the comparison below is between two
    // resolved paths.
    const auto root = std::filesystem::canonical(dataFolder, ec);
    if (ec) {
        LogError("data folder '" + dataFolder.string() + "' does not exist");
        return std::nullopt;
    }
    // Links are resolved before the inside check, so a link in the data folder that points
    // elsewhere is refused. The weak form accepts a missing file, which then gets its own message
    // below.
    const auto file = std::filesystem::weakly_canonical(root / filePath, ec);
    if (ec || !engine::AssetPaths::IsInside(root, file)) {
        LogError("refused path '" + filePath + "': it leads outside the data folder " + root.string());
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        LogError("no XML file at '" + file.string() + "'");
        return std::nullopt;
    }
    // parse_full keeps comments, the declaration, the doctype and processing instructions. The
    // default mode drops them, and saving would then delete them from the file.
    const pugi::xml_parse_result result = doc.load_file(file.c_str(), pugi::parse_full);
    if (!result) {
        LogError(InQuotes(file) + " is not valid XML: " + result.description() + " at offset " +
                 std::to_string(result.offset));
        return std::nullopt;
    }
    if (!doc.document_element()) {
        LogError(InQuotes(file) + " has no root element");
        return std::nullopt;
    }
    return file;
}

bool KXXmlHandler::SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file) {
    // An empty function selects the random names of TemporaryName.
    return SaveDocument(doc, file, nullptr);
}

bool KXXmlHandler::SaveDocument(const pugi::xml_document& doc, const std::filesystem::path& file,
                                const std::function<std::string()>& tempName) {
    // A document is one root element; anything else is not XML and is never written.
    int elements = 0;
    // Comments, the declaration and the doctype are also children of the document but do not
    // count. A callback that removed the root leaves 0 and one that appended beside it leaves 2;
    // both are refused.
    for (pugi::xml_node n : doc.children())
        elements += n.type() == pugi::node_element ? 1 : 0;
    if (elements != 1) {
        LogError("refused to write " + InQuotes(file) + ": the document would have " +
                 std::to_string(elements) + " root elements");
        return false;
    }
    // The whole text is produced in memory before anything on disk is touched. Indentation is
    // redone with four spaces, as the parser does not keep whitespace between elements.
    std::ostringstream text;
    doc.save(text, "    ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();

    // Every step works inside the document's folder, opened once (and not through a link): a link
    // planted as the temporary file or in the document's place is never followed, and the rename
    // stays in that folder.
    const std::string name = file.filename().string();
    // A bare file name has no parent part, and opening an empty path would fail, so the current
    // folder stands in.
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : ".";
    const FileDescriptor folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0) {
        LogError("could not open the folder of " + InQuotes(file) + ": " + std::strerror(errno));
        return false;
    }
    struct stat target {};
    // The target must already exist: this function replaces files and does not create new ones.
    // The mode read here is given to the temporary file further down.
    if (::fstatat(folder.fd, name.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(target.st_mode)) {
        LogError("refused to write " + InQuotes(file) + ": it is no longer a regular file");
        return false;
    }
    // A fresh name, created exclusively: a name already taken (by a file or a link) is skipped.
    std::string temp;
    FileDescriptor out(-1);
    // Only a name that is already taken leads to another try. Other errors, such as a full disk,
    // return at once, since a new name would not help.
    for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
        temp = tempName ? tempName() : TemporaryName(name);
        // A slash would let openat leave the opened folder, and an absolute path would ignore that
        // folder altogether.
        if (temp.empty() || temp.find('/') != std::string::npos) {
            LogError("refused temporary name '" + temp + "' beside " + InQuotes(file));
            return false;
        }
        out.fd =
            ::openat(folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out.fd < 0 && errno != EEXIST) {
            LogError("could not create a temporary file beside " + InQuotes(file) + ": " +
                     std::strerror(errno));
            return false;
        }
    }
    if (out.fd < 0) {
        LogError("could not create a temporary file beside " + InQuotes(file) +
                 ": every name tried is taken");
        return false;
    }
    // Keep the document's permissions (the temporary file starts private).
    bool written = ::fchmod(out.fd, target.st_mode & 07777) == 0;
    // write may take fewer bytes than asked. If 4096 of 10000 bytes go out, done becomes 4096 and
    // the next call offers the remaining 5904. An interrupted call is repeated, while any other
    // error or a zero result ends the loop as a failure.
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // document's name on an empty or partial file.
    written = written && ::fsync(out.fd) == 0;
    // Close stands first so that it runs even after a failed write, and its own error also counts
    // as a failure.
    written = out.Close() && written;
    if (!written) {
        LogError("could not write " + InQuotes(parent / temp));
        ::unlinkat(folder.fd, temp.c_str(), 0);
        return false;
    }
    // rename replaces the entry itself, whatever it has become since the check above.
    if (::renameat(folder.fd, temp.c_str(), folder.fd, name.c_str()) != 0) {
        LogError("could not replace " + InQuotes(file) + ": " + std::strerror(errno));
        ::unlinkat(folder.fd, temp.c_str(), 0);
        return false;
    }
    // The new entry reaches the disk with the folder.
    ::fsync(folder.fd);
    return true;
}

pugi::xml_node KXXmlHandler::GetElementRoot(pugi::xml_node root, const KXXmlElement& element) {
    // The path is optional: without one the caller's node is used as it is, even if it is empty.
    if (element.rootPath.empty())
        return root;
    if (element.rootPath.front() != '/') {
        engine::Log::Error("Root Path must start with a'/'");
        return {};
    }
    try {
        // A leading "/" makes the path start at the document, whichever node was passed in. If
        // several nodes match, the first in document order is taken. A path that selects an
        // attribute has no node here and is reported as selecting nothing.
        pugi::xml_node node = root.select_node(element.rootPath.c_str()).node();
        if (!node)
            LogError("root path '" + element.rootPath + "' selects no element");
        else if (node.type() != pugi::node_element) {
            // "/" is the document itself: an element made there would be a second root.
            LogError("root path '" + element.rootPath + "' selects no element (it selects the document)");
            return {};
        }
        return node;
    } catch (const pugi::xpath_exception& e) {
        LogError("root path '" + element.rootPath + "' is not a valid XPath: " + e.what());
        return {};
    }
}

pugi::xml_node KXXmlHandler::GetExistingNode(pugi::xml_node root, const KXXmlElement& element) {
    pugi::xml_node elementRoot = GetElementRoot(root, element);
    if (!elementRoot)
        return {};
    // Every text enters the query as a quoted literal, so names and values may hold any character.
    std::string query = ".//*[name()=" + XPathLiteral(element.elementName);
    for (const auto& a : element.attributes)
        query += " and @*[local-name()=" + XPathLiteral(a.name) + " and .=" + XPathLiteral(a.value) + "]";
    query += "]";
    try {
        return elementRoot.select_node(query.c_str()).node();
    } catch (const pugi::xpath_exception& e) {
        LogError("could not search '" + element.elementName + "': " + e.what());
        return {};
    }
}

pugi::xml_node KXXmlHandler::CreateElement(pugi::xml_document& /*doc*/, pugi::xml_node root,
                                           const KXXmlElement& element, bool insertBefore) {
    pugi::xml_node elementRoot = GetElementRoot(root, element);
    if (!elementRoot)
        return {};
    // Returning the match makes the call repeatable: running the same edit on its own output adds
    // no second element.
    if (pugi::xml_node existing = GetExistingNode(root, element))
        return existing;
    // pugixml stores names unchecked, so a bad one would end up in the file and make it unreadable
    // as XML.
    if (!IsXmlName(element.elementName)) {
        LogError("'" + element.elementName + "' is not a valid element name");
        return {};
    }
    pugi::xml_node first, last;
    // Elements of the same name are sought at any depth, and the new one becomes a sibling of the
    // one found. With root path /manifest and an activity inside application, the new activity
    // also goes into application, not directly under manifest.
    const std::string sameName = ".//*[name()=" + XPathLiteral(element.elementName) + "]";
    for (const pugi::xpath_node& x : elementRoot.select_nodes(sameName.c_str())) {
        if (!first)
            first = x.node();
        last = x.node();
    }
    pugi::xml_node created;
    if (!first)
        created = elementRoot.append_child(element.elementName.c_str());
    else if (insertBefore)
        created = first.parent().insert_child_before(element.elementName.c_str(), first);
    else
        created = last.parent().insert_child_after(element.elementName.c_str(), last);
    SetAttributes(created, element.attributes);
    return created;
}

bool KXXmlHandler::UpdateElement(pugi::xml_document& doc, pugi::xml_node root, const KXXmlElement& element,
                                 const std::vector<KXXmlAttribute>& newAttributes, bool createIfNotFound,
                                 bool insertBefore) {
    if (pugi::xml_node node = GetExistingNode(root, element)) {
        // Attributes that are not in newAttributes keep their values; nothing is removed from the
        // node.
        SetAttributes(node, newAttributes);
        return true;
    }
    if (!createIfNotFound)
        return false;
    // The new element carries newAttributes alone, so identifying attributes must be repeated
    // there if it should have them. CreateElement searches again with this set and returns a node
    // that already has it instead of adding a twin.
    KXXmlElement replacement{element.rootPath, element.elementName, newAttributes};
    return static_cast<bool>(CreateElement(doc, root, replacement, insertBefore));
}

bool KXXmlHandler::DeleteNode(pugi::xml_node root, const KXXmlElement& element) {
    pugi::xml_node node = GetExistingNode(root, element);
    // Removes the first match with everything inside it; further matches stay. The test on node
    // comes first because an empty node has no parent to remove it from.
    return node && node.parent().remove_child(node);
}

void KXXmlHandler::SetAttributes(pugi::xml_node node, const std::vector<KXXmlAttribute>& attributes) {
    // Applied in list order, so if a name appears twice the later value stays.
    for (const auto& a : attributes)
        SetAttribute(node, a);
}

bool KXXmlHandler::SetAttribute(pugi::xml_node node, const KXXmlAttribute& attribute) {
    // An empty node, as returned by a failed lookup or creation, is turned away here.
    if (!node || node.type() != pugi::node_element)
        return false;
    std::string name;
    switch (attribute.kxAttributeType) {
    case KXAttributeType::Android:
        name = EnsurePrefix(node, kAndroidNamespace, "android") + ":" + attribute.name;
        break;
    case KXAttributeType::Tools:
        name = EnsurePrefix(node, kToolsNamespace, "tools") + ":" + attribute.name;
        break;
    case KXAttributeType::Xmlns:
        // This type declares a namespace: the attribute's name is the prefix and its value the
        // URI.
        name = "xmlns:" + attribute.name;
        break;
    case KXAttributeType::None:
        name = attribute.name;
        break;
    }
    // Checks the name with its prefix. An empty attribute name gives "android:", which is refused
    // for its trailing colon.
    if (!IsXmlName(name)) {
        LogError("'" + attribute.name + "' is not a valid attribute name");
        return false;
    }
    // An existing attribute is overwritten in place, since XML forbids two attributes of the same
    // name on one element.
    pugi::xml_attribute target = node.attribute(name.c_str());
    if (!target)
        target = node.append_attribute(name.c_str());
    return target.set_value(attribute.value.c_str());
}

std::string KXXmlHandler::XPathLiteral(const std::string& text) {
    // Built by appends throughout (see InQuotes).
    std::string out;
    // Text lacking one kind of quote is wrapped in that kind: plain becomes 'plain' and it's
    // becomes "it's". Only text with both goes on to concat().
    if (text.find('\'') == std::string::npos || text.find('"') == std::string::npos) {
        const char quote = text.find('\'') == std::string::npos ? '\'' : '"';
        out += quote;
        out += text;
        out += quote;
        return out;
    }
    // XPath 1.0 has no escapes: split at each single quote and join the parts with concat().
    out = "concat(";
    size_t start = 0;
    // Each turn writes the part before a single quote, then the quote itself as "'". For a'b"c the
    // result is concat('a', "'", 'b"c'). A part may be empty, which gives the valid literal ''.
    for (size_t quote = text.find('\''); quote != std::string::npos; quote = text.find('\'', start)) {
        out += '\'';
        out.append(text, start, quote - start);
        out += "', \"'\", ";
        start = quote + 1;
    }
    out += '\'';
    out.append(text, start, std::string::npos);
    out += "')";
    return out;
}

bool KXXmlHandler::IsXmlName(const std::string& name) {
    if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front())))
        return false;
    for (unsigned char c : name)
        if (!IsNameChar(c))
            return false;
    // A colon counts as a name character above, so the ends are checked apart: ":name" and
    // "android:" lack a prefix or a local name.
    return name.front() != ':' && name.back() != ':';
}

} // namespace Karvex::Corevane
