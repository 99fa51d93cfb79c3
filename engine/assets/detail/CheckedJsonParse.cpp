#include "engine/assets/detail/CheckedJsonParse.h"

#include "engine/assets/AssetError.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

namespace engine::detail {

namespace {

using nlohmann::json;

// One pass over the text that checks what nlohmann's parser lets through and keeps where it is,
// building the document as it goes (one pass instead of a check and then a parse).
class Checker : public nlohmann::json_sax<json> {
public:
    Checker(const std::string& file, JsonDocument::Shape shape, json& result)
        : file_(file), shape_(shape), dom_(result, false) {}

    std::optional<std::string> error;

    bool null() override { return Value() && dom_.null(); }
    bool boolean(bool v) override { return Value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) override { return Value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& text) override {
        return Value() && dom_.number_float(v, text);
    }
    bool string(string_t& value) override {
        if (!frames_.empty() && frames_.back().isObject) {
            Frame& f = frames_.back();
            if (f.key == "name")
                f.name = value;
            else if (f.key == "type")
                f.type = value;
        }
        return Value() && dom_.string(value);
    }
    bool binary(binary_t& v) override { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) override { return Open(true) && dom_.start_object(n); }
    bool end_object() override { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) override { return Open(false) && dom_.start_array(n); }
    bool end_array() override { return Close() && dom_.end_array(); }
    bool key(string_t& value) override {
        Frame& f = frames_.back();
        f.key = value;
        if (!f.AddKey(value)) {
            error = Where(true) + ": the key \"" + value + "\" appears twice in one object";
            return false;
        }
        return dom_.key(value);
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.out_of_range.406] number overflow ..." -> the part after the tag.
        if (auto close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        if (e.id == 406) {
            error = Where(true) + ": " + what;
        } else {
            // Line and column locate the fault; the place says what it broke.
            const std::string place = Place(true, ", ");
            error = file_ + ": not valid JSON" + (place.empty() ? "" : " near " + place) + " (" + what + ")";
        }
        return false;
    }

private:
    struct Frame {
        bool isObject = false;
        size_t index = 0; // next element of an array
        std::string key;  // current key of an object
        std::vector<std::string> keys;
        std::unordered_set<std::string> keySet; // the keys once there are many
        std::string name = "GameObject";
        std::string type;

        // False when `k` is already a key of this object. Most objects are small and a linear
        // search is fastest there; a large map (or a hostile file) moves to a hash set so that
        // the check stays linear in the size of the document.
        bool AddKey(const std::string& k) {
            constexpr size_t kLinear = 16;
            if (keys.size() < kLinear) {
                if (std::find(keys.begin(), keys.end(), k) != keys.end())
                    return false;
                keys.push_back(k);
                return true;
            }
            if (keySet.empty())
                keySet.insert(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
            return keySet.insert(k).second;
        }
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
        const std::string place = Place(withField, ": ");
        return place.empty() ? file_ : file_ + ": " + place;
    }

    // "object 'A/B'<separator>field 'x.y[2]'" for where the parser stands; empty at the top.
    std::string Place(bool withField, const char* separator) const {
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
        std::string out;
        if (!objectPath.empty())
            out += "object '" + Cut(objectPath) + "'";
        if (!field.empty())
            out += (out.empty() ? "" : separator) + ("field '" + Cut(field) + "'");
        return out;
    }

    static std::string Cut(const std::string& text) {
        return text.size() <= 200 ? text : text.substr(0, 197) + "...";
    }

    const std::string& file_;
    JsonDocument::Shape shape_;
    std::vector<Frame> frames_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
};

} // namespace

json ParseCheckedJson(std::string_view text, const std::string& file, JsonDocument::Shape shape) {
    json result;
    Checker checker(file, shape, result);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &checker);
    } catch (const json::exception& e) {
        throw AssetError(file + ": not valid JSON (" + e.what() + ")");
    }
    if (!ok || checker.error)
        throw AssetError(checker.error.value_or(file + ": not valid JSON"));
    return result;
}

} // namespace engine::detail
