#include "engine/assets/JsonDocument.h"

#include "engine/assets/AssetError.h"

#include <optional>
#include <set>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// One pass over the text that checks what nlohmann's parser lets through and keeps where it is.
class Checker : public nlohmann::json_sax<json> {
public:
    Checker(const std::string& file, JsonDocument::Shape shape) : file_(file), shape_(shape) {}

    std::optional<std::string> error;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t& value) override {
        if (!frames_.empty() && frames_.back().isObject) {
            Frame& f = frames_.back();
            if (f.key == "name")
                f.name = value;
            else if (f.key == "type")
                f.type = value;
        }
        return Value();
    }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override {
        Frame& f = frames_.back();
        f.key = value;
        if (!f.keys.insert(value).second) {
            error = Where(true) + ": the key \"" + value + "\" appears twice in one object";
            return false;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.out_of_range.406] number overflow ..." -> the part after the tag.
        if (auto close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        if (e.id == 406)
            error = Where(true) + ": " + what;
        else
            error = file_ + ": not valid JSON (" + what + ")";
        return false;
    }

private:
    struct Frame {
        bool isObject = false;
        size_t index = 0; // next element of an array
        std::string key;  // current key of an object
        std::set<std::string> keys;
        std::string name = "GameObject";
        std::string type;
    };

    bool Open(bool isObject) {
        if (static_cast<int>(frames_.size()) >= JsonDocument::kMaxDepth) {
            error = Where(false) + ": nested deeper than " + std::to_string(JsonDocument::kMaxDepth) +
                    " arrays and objects";
            return false;
        }
        frames_.emplace_back().isObject = isObject;
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    bool Value() {
        if (!frames_.empty() && !frames_.back().isObject)
            ++frames_.back().index;
        return true;
    }

    // Whether frame `i` is a scene object: an element of "objects"/"children", or "root".
    bool IsSceneObject(size_t i) const {
        if (shape_ != JsonDocument::Shape::Objects || !frames_[i].isObject || i == 0)
            return false;
        const Frame& parent = frames_[i - 1];
        if (parent.isObject)
            return i == 1 && parent.key == "root";
        if (i < 2 || !frames_[i - 2].isObject)
            return false;
        const std::string& list = frames_[i - 2].key;
        return (list == "objects" && i == 2) || list == "children";
    }

    // "file: object 'A/B': field 'x.y[2]'", as JsonReader::Location writes it (the field only
    // `withField`; both cut short when very long).
    std::string Where(bool withField) const {
        std::string objectPath;
        size_t fieldStart = 0;
        for (size_t i = 0; i < frames_.size(); ++i)
            if (IsSceneObject(i)) {
                objectPath += (objectPath.empty() ? "" : "/") + frames_[i].name;
                fieldStart = i;
            }
        std::string field;
        const size_t begin = objectPath.empty() ? 0 : fieldStart;
        for (size_t i = begin; withField && i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (!f.isObject) {
                field += "[" + std::to_string(f.index) + "]";
                continue;
            }
            // Component fields read as "components[0].Type.field", like the builder's messages.
            std::string segment = f.key;
            if (segment == "fields" && !f.type.empty() && !objectPath.empty())
                segment = f.type;
            if (!segment.empty())
                field += (field.empty() ? "" : ".") + segment;
        }
        std::string out = file_;
        if (!objectPath.empty())
            out += ": object '" + Cut(objectPath) + "'";
        if (!field.empty())
            out += ": field '" + Cut(field) + "'";
        return out;
    }

    static std::string Cut(const std::string& text) {
        return text.size() <= 200 ? text : text.substr(0, 197) + "...";
    }

    const std::string& file_;
    JsonDocument::Shape shape_;
    std::vector<Frame> frames_;
};

} // namespace

json JsonDocument::Parse(std::string_view text, const std::string& file, Shape shape) {
    Checker checker(file, shape);
    const bool ok = json::sax_parse(text, &checker);
    if (!ok || checker.error)
        throw AssetError(checker.error.value_or(file + ": not valid JSON"));
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw AssetError(file + ": not valid JSON (" + e.what() + ")");
    }
}

} // namespace engine
