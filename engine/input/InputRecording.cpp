/*
 * Turns the JSON text of an input recording into timed events and back. Parsing walks from the
 * root to the event list, and ReadEntry checks each entry through an EntryReader, whose errors
 * carry the file name and entry index; a bad value stops the whole load with an AssetError, so a
 * caller gets a complete recording or none. Writing builds the text by hand from the same kind
 * table and Has* predicates that the reader uses, so a new event member has to be added to both
 * ReadEntry and ToJson. Key names come from the registered KeyCode enum in both directions.
 */
#include "engine/input/InputRecording.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/InputTypes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

using nlohmann::json;
using Kind = InputEvent::Kind;

constexpr int kMaxFinger = 31;
constexpr double kMaxCoordinate = 1e6;

struct KindName {
    Kind kind;
    const char* name;
};
// Read in both directions: by name in ReadEntry and by kind in NameOf. A new kind needs a row
// here, or ToJson writes it as "?", which ReadEntry rejects.
constexpr KindName kKinds[] = {
    {Kind::TouchDown, "touchDown"},     {Kind::TouchMove, "touchMove"}, {Kind::TouchUp, "touchUp"},
    {Kind::TouchCancel, "touchCancel"}, {Kind::MouseMove, "mouseMove"}, {Kind::MouseDown, "mouseDown"},
    {Kind::MouseUp, "mouseUp"},         {Kind::KeyDown, "keyDown"},     {Kind::KeyUp, "keyUp"},
    {Kind::CancelAll, "cancelAll"},
};

const char* NameOf(Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "?";
}

bool HasFinger(Kind k) {
    return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp || k == Kind::TouchCancel;
}
bool HasButton(Kind k) {
    return k == Kind::MouseDown || k == Kind::MouseUp;
}
// Decides both what ToJson writes and what ReadEntry demands. Touch cancel is left out because a
// canceled touch keeps its last position.
bool HasPosition(Kind k) {
    return k == Kind::TouchDown || k == Kind::TouchMove || k == Kind::TouchUp || k == Kind::MouseMove ||
           HasButton(k);
}
bool HasKey(Kind k) {
    return k == Kind::KeyDown || k == Kind::KeyUp;
}

// Key names are the KeyCode enum's registered names.
const EnumInfo& KeyNames() {
    // The enum info is copied out of a registry that exists only inside the lambda, and the static
    // keeps that copy, so the registration runs once and the returned reference stays valid.
    static const EnumInfo keys = [] {
        TypeRegistry registry;
        RegisterInputTypes(registry);
        return *registry.FindEnum(typeid(KeyCode));
    }();
    return keys;
}

// Shortens a value for an error message: a dump of 61 characters or more becomes its first 57 plus
// three dots, 60 in all.
std::string Describe(const json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Reads checked members of one entry and puts the file and index in front of each error. It keeps
// a reference to the file name, so it must not outlive that string.
class EntryReader {
public:
    EntryReader(const std::string& file, size_t index) : file_(file), index_(index) {}

    [[noreturn]] void Fail(const std::string& problem) const {
        throw AssetError(file_ + ": entry " + std::to_string(index_) + ": " + problem);
    }
    const json& Member(const json& entry, const char* name) const {
        auto it = entry.find(name);
        if (it == entry.end())
            Fail(std::string("missing \"") + name + "\"");
        return *it;
    }
    int Integer(const json& entry, const char* name, int min, int max) const {
        const json& v = Member(entry, name);
        // The type test comes first because get on a string or array would throw the JSON
        // library's own exception instead of an AssetError. A value written as 3.0 is a float and
        // fails here.
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max)
            Fail(std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", got " + Describe(v));
        return static_cast<int>(v.get<int64_t>());
    }

private:
    const std::string& file_;
    size_t index_;
};

RecordedInput ReadEntry(const json& entry, const std::string& file, size_t index) {
    const EntryReader r(file, index);
    if (!entry.is_object())
        r.Fail("expected an event object, got " + Describe(entry));
    const json& type = r.Member(entry, "type");
    const KindName* kind = nullptr;
    // The string test guards get; a type that is a number, say, leaves kind null and is reported
    // as unknown.
    for (const KindName& k : kKinds)
        if (type.is_string() && type.get<std::string>() == k.name)
            kind = &k;
    if (kind == nullptr)
        r.Fail("unknown event type " + Describe(type));
    const Kind k = kind->kind;
    // Rejects members that don't belong to the kind, so a misspelled name or a "key" on a
    // touchDown is an error rather than silently ignored.
    for (const auto& item : entry.items()) {
        const std::string& m = item.key();
        const bool known = m == "frame" || m == "type" || (m == "finger" && HasFinger(k)) ||
                           (m == "button" && HasButton(k)) || (m == "position" && HasPosition(k)) ||
                           (m == "key" && HasKey(k));
        if (!known)
            r.Fail("\"" + m + "\" is not a member of a " + kind->name + " event");
    }

    RecordedInput out;
    out.frame = r.Integer(entry, "frame", 0, std::numeric_limits<int>::max());
    out.event.kind = k;
    if (HasFinger(k))
        out.event.id = r.Integer(entry, "finger", 0, kMaxFinger);
    if (HasButton(k))
        out.event.id = r.Integer(entry, "button", 0, 2);
    if (HasPosition(k)) {
        const json& p = r.Member(entry, "position");
        // Each test protects the next: indexing needs an array of two, and get<double> needs
        // numbers. The check is made in double, before the narrowing to float.
        const bool ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                        std::isfinite(p[0].get<double>()) && std::isfinite(p[1].get<double>()) &&
                        std::abs(p[0].get<double>()) <= kMaxCoordinate &&
                        std::abs(p[1].get<double>()) <= kMaxCoordinate;
        if (!ok)
            r.Fail("\"position\" must be [x, y] in pixels, got " + Describe(p));
        out.event.position = Vector2(p[0].get<float>(), p[1].get<float>());
    }
    if (HasKey(k)) {
        const json& key = r.Member(entry, "key");
        std::optional<int64_t> value;
        if (key.is_string())
            value = KeyNames().Find(key.get<std::string>());
        // An unregistered name leaves value empty. None is refused too, since InputSystem drops
        // key events that carry it.
        if (!value || *value == static_cast<int64_t>(KeyCode::None))
            r.Fail("unknown key " + Describe(key));
        out.event.key = static_cast<KeyCode>(*value);
    }
    return out;
}

// Nine significant digits are enough for a float to read back as the same value.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

} // namespace

InputRecording InputRecording::Parse(const std::string& text, const std::string& file) {
    const json root = JsonDocument::Parse(text, file);
    InputRecording out;
    const json* events = &root;
    if (root.is_object()) {
        for (const auto& item : root.items())
            if (item.key() != "screen" && item.key() != "events")
                throw AssetError(file + ": \"" + item.key() + "\" is not a member of an input file");
        auto it = root.find("events");
        if (it == root.end())
            throw AssetError(file + ": missing \"events\"");
        events = &*it;
        // Without "screen" both sizes stay 0, and the replay then leaves positions unscaled.
        if (auto s = root.find("screen"); s != root.end()) {
            const bool ok = s->is_array() && s->size() == 2 && (*s)[0].is_number_integer() &&
                            (*s)[1].is_number_integer() && (*s)[0].get<int64_t>() > 0 &&
                            (*s)[1].get<int64_t>() > 0 && (*s)[0].get<int64_t>() <= 65536 &&
                            (*s)[1].get<int64_t>() <= 65536;
            if (!ok)
                throw AssetError(file + ": \"screen\" must be [width, height] in pixels, got " +
                                 Describe(*s));
            out.screenWidth = (*s)[0].get<int>();
            out.screenHeight = (*s)[1].get<int>();
        }
    }
    if (!events->is_array())
        throw AssetError(file + ": expected a list of input events, got " + Describe(*events));
    for (size_t i = 0; i < events->size(); ++i) {
        RecordedInput entry = ReadEntry((*events)[i], file, i);
        // Equal frames are fine and keep their file order: 5, 5, 7 passes, while a 6 after the 7
        // throws. InputReplaySource relies on this order.
        if (!out.events.empty() && entry.frame < out.events.back().frame)
            throw AssetError(file + ": entry " + std::to_string(i) + ": frame " +
                             std::to_string(entry.frame) + " comes after frame " +
                             std::to_string(out.events.back().frame) + " (frames never go down)");
        out.events.push_back(entry);
    }
    return out;
}

InputRecording InputRecording::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError(path.string() + ": the input file could not be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

std::string InputRecording::ToJson() const {
    std::string out = "{";
    // Parse rejects a size of 0, so an unknown screen is left out instead of written.
    if (screenWidth > 0 && screenHeight > 0)
        out += "\"screen\": [" + std::to_string(screenWidth) + ", " + std::to_string(screenHeight) + "],\n ";
    out += "\"events\": [";
    for (size_t i = 0; i < events.size(); ++i) {
        const RecordedInput& r = events[i];
        const Kind k = r.event.kind;
        out += i == 0 ? "\n  " : ",\n  ";
        out += "{\"frame\": " + std::to_string(r.frame) + ", \"type\": \"" + NameOf(k) + "\"";
        if (HasFinger(k))
            out += ", \"finger\": " + std::to_string(r.event.id);
        if (HasButton(k))
            out += ", \"button\": " + std::to_string(r.event.id);
        if (HasPosition(k))
            out += ", \"position\": [" + Number(r.event.position.x) + ", " + Number(r.event.position.y) + "]";
        if (HasKey(k))
            out += ", \"key\": \"" + KeyNames().NameOf(static_cast<int64_t>(r.event.key)) + "\"";
        out += "}";
    }
    // An empty list gives {"events": []} on one line.
    out += events.empty() ? "]}\n" : "\n]}\n";
    return out;
}

std::string InputRecording::KeyName(KeyCode key) {
    return KeyNames().NameOf(static_cast<int64_t>(key));
}

bool InputRecording::Write(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << ToJson();
    if (!out) {
        error = path.string() + ": the input file could not be written";
        return false;
    }
    return true;
}

} // namespace engine
