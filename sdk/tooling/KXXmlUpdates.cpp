/*
 * Turns a JSON array of edits into a checked list of updates and runs that list on a pugixml
 * document. Parse comes first and fills `updates`; the helpers in the unnamed namespace throw on
 * bad input, with a text that says where it was found, and Parse turns the exception into its
 * false result and `error`. Apply then takes the stored list in order, hands each entry to
 * KXXmlHandler, and collects failures as messages instead of stopping.
 */
#include "sdk/tooling/KXXmlUpdates.h"

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace Karvex::Corevane {

namespace {

using Attr = KXXmlHandler::KXXmlAttribute;
using Type = KXXmlHandler::KXAttributeType;

// Accepts an exact, case-sensitive name or a whole number from 0 to 3. `out` is written only on
// success, so a refused value leaves the caller's type as it was.
bool ReadType(const nlohmann::json& j, Type& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        static const std::pair<const char*, Type> names[] = {
            {"None", Type::None}, {"Android", Type::Android}, {"Xmlns", Type::Xmlns}, {"Tools", Type::Tools}};
        for (const auto& [n, t] : names)
            if (s == n) {
                out = t;
                return true;
            }
        return false;
    }
    // Read at full width, so a number past the int range cannot wrap onto a valid one.
    if (j.is_number_unsigned() && j.get<uint64_t>() <= 3) {
        out = static_cast<Type>(j.get<uint64_t>());
        return true;
    }
    return false;
}

// Refuses members other than `known`, so a misspelt option is never silently ignored.
void CheckKeys(const nlohmann::json& entry, std::initializer_list<const char*> known,
               const std::string& where) {
    for (const auto& item : entry.items()) {
        bool found = false;
        for (const char* k : known)
            found = found || item.key() == k;
        if (!found)
            throw std::runtime_error(where + ": unknown key \"" + item.key() + "\"");
    }
}

// An absent optional key gives "", so callers cannot tell it from an empty text. A key that is
// present but null is refused, because null is not a string.
std::string Text(const nlohmann::json& entry, const char* key, const std::string& where, bool required) {
    if (!entry.contains(key)) {
        if (required)
            throw std::runtime_error(where + ": missing \"" + key + "\"");
        return "";
    }
    if (!entry[key].is_string())
        throw std::runtime_error(where + ": \"" + key + "\" must be a text");
    std::string text = entry[key].get<std::string>();
    // The document keeps C strings: a NUL would silently cut the text.
    if (text.find('\0') != std::string::npos)
        throw std::runtime_error(where + ": \"" + key + "\" holds a NUL character");
    return text;
}

bool Flag(const nlohmann::json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key))
        return false;
    // Nothing is converted: 1, "true" and null are errors, and only an absent key means false.
    if (!entry[key].is_boolean())
        throw std::runtime_error(where + ": \"" + key + "\" must be true or false");
    return entry[key].get<bool>();
}

// An absent list and an empty one give the same empty result. The first bad attribute throws, so
// no partial list reaches the caller.
std::vector<Attr> Attributes(const nlohmann::json& entry, const char* key, const std::string& where) {
    std::vector<Attr> out;
    if (!entry.contains(key))
        return out;
    if (!entry[key].is_array())
        throw std::runtime_error(where + ": \"" + key + "\" must be a list");
    for (size_t i = 0; i < entry[key].size(); ++i) {
        const auto& a = entry[key][i];
        // Extends the caller's position, giving for example "update 2.attributes[0]" for the first
        // attribute of the third entry.
        const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
        if (!a.is_object())
            throw std::runtime_error(at + ": must be an object");
        CheckKeys(a, {"name", "value", "type", "typeName"}, at);
        Attr attr;
        attr.name = Text(a, "name", at, true);
        attr.value = Text(a, "value", at, true);
        attr.kxAttributeTypeName = Text(a, "typeName", at, false);
        // Without "type" the attribute keeps the default of KXXmlAttribute; a "type" that is
        // present must be readable, so null is an error too.
        if (a.contains("type") && !ReadType(a["type"], attr.kxAttributeType))
            throw std::runtime_error(at + ": \"type\" must be None, Android, Xmlns or Tools");
        out.push_back(std::move(attr));
    }
    return out;
}

} // namespace

// All or nothing: `updates` holds either every entry or none. `error` is written only on failure,
// so a successful call leaves whatever text the caller had in it.
bool KXXmlUpdates::Parse(const nlohmann::json& json, std::string& error) {
    updates.clear();
    try {
        // An empty array passes and leaves an empty list, for which Apply adds no errors and
        // returns true.
        if (!json.is_array())
            throw std::runtime_error("the updates must be a list");
        for (size_t i = 0; i < json.size(); ++i) {
            const auto& entry = json[i];
            const std::string where = "update " + std::to_string(i);
            if (!entry.is_object())
                throw std::runtime_error(where + ": must be an object");
            CheckKeys(entry,
                      {"op", "rootPath", "elementName", "attributes", "newAttributes", "createIfNotFound",
                       "insertBefore"},
                      where);
            Update u;
            const std::string op = Text(entry, "op", where, true);
            if (op == "create")
                u.op = Op::Create;
            else if (op == "update")
                u.op = Op::Update;
            else if (op == "delete")
                u.op = Op::Delete;
            else
                throw std::runtime_error(where + ": unknown op '" + op + "' (create, update or delete)");
            u.element.rootPath = Text(entry, "rootPath", where, false);
            u.element.elementName = Text(entry, "elementName", where, true);
            // These keys are accepted for every op, but Apply reads newAttributes and
            // createIfNotFound only for an update, and insertBefore only for a create or an
            // update.
            u.element.attributes = Attributes(entry, "attributes", where);
            u.newAttributes = Attributes(entry, "newAttributes", where);
            u.createIfNotFound = Flag(entry, "createIfNotFound", where);
            u.insertBefore = Flag(entry, "insertBefore", where);
            updates.push_back(std::move(u));
        }
    } catch (const std::exception& e) {
        // Drops the entries read before the bad one: if update 2 fails, updates 0 and 1 go as
        // well, so Apply cannot run half a list. The JSON library's own exceptions derive from
        // std::exception and end here too.
        updates.clear();
        error = e.what();
        return false;
    }
    return true;
}

bool KXXmlUpdates::Apply(pugi::xml_document& doc, std::vector<std::string>& errors) const {
    // `errors` may already hold messages from the caller, so the result depends on whether this
    // call added any, not on whether the list is empty.
    const size_t before = errors.size();
    // Looked up once and used for all updates; a document without a root element gives a null node
    // here.
    pugi::xml_node root = doc.document_element();
    for (size_t i = 0; i < updates.size(); ++i) {
        const Update& u = updates[i];
        const std::string where = "update " + std::to_string(i) + " (" + u.element.elementName + ")";
        // Tested ahead of the op so that a wrong root path gets its own message, apart from an
        // element that was not matched under a valid path.
        if (!KXXmlHandler::GetElementRoot(root, u.element)) {
            errors.push_back(where + ": root path '" + u.element.rootPath + "' selects no element");
            continue;
        }
        switch (u.op) {
        case Op::Create:
            if (!KXXmlHandler::CreateElement(doc, root, u.element, u.insertBefore))
                errors.push_back(where + ": could not create the element");
            break;
        case Op::Update:
            // One false result has two meanings: with createIfNotFound the creation failed,
            // without it nothing matched. The message is chosen by the flag.
            if (!KXXmlHandler::UpdateElement(doc, root, u.element, u.newAttributes, u.createIfNotFound,
                                             u.insertBefore))
                errors.push_back(where + (u.createIfNotFound ? ": could not create the element"
                                                             : ": matched no element, nothing updated"));
            break;
        case Op::Delete:
            if (!KXXmlHandler::DeleteNode(root, u.element))
                errors.push_back(where + ": matched no element, nothing deleted");
            break;
        }
    }
    return errors.size() == before;
}

} // namespace Karvex::Corevane
