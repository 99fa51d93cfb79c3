/*
 * Reads and writes a Gradient as a mode plus separate colour and alpha key lists. Read starts from
 * copies of the current members, replaces those present in the JSON and hands the result to the
 * gradient at the end. ReadKeys does the work common to both lists and leaves the value member to
 * a callback, run after the reader has entered that member.
 */
#include "engine/assets/codecs/GradientCodec.h"

#include "engine/assets/codecs/ColorCodec.h"
#include "engine/assets/codecs/FloatCodec.h"

#include <stdexcept>

namespace engine {

namespace {

// A number in 0..1 read where the reader stands.
float ReadUnitHere(const nlohmann::json& value, JsonReader& reader, const char* name) {
    float f = 0.f;
    FieldCodec<float>::Read(f, value, reader);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(f >= 0.f && f <= 1.f))
        reader.Fail(std::string(name) + " must lie in 0..1, got " + JsonReader::Describe(value));
    return f;
}

// Enters the member before reading it, so errors name it. Where the caller has already entered the
// member, ReadUnitHere is used directly; otherwise the name would be entered twice.
float ReadUnit(const nlohmann::json& value, JsonReader& reader, const char* name) {
    auto scope = reader.Enter(name);
    return ReadUnitHere(value, reader, name);
}

// A key as {"time", <valueName>} or [time, value]; `readValue` reads the value member.
template <class Key, class ReadValueOf>
std::vector<Key> ReadKeys(const nlohmann::json& value, JsonReader& reader, const char* valueName,
                          ReadValueOf readValue) {
    if (!value.is_array())
        reader.Fail("expected a list of keys, got " + JsonReader::Describe(value));
    // Checked before the vector is allocated, so an overlong list fails without any key being
    // read.
    if (value.size() > static_cast<size_t>(Gradient::kMaxKeys))
        reader.Fail("a gradient takes at most " + std::to_string(Gradient::kMaxKeys) +
                    " keys of each kind, got " + std::to_string(value.size()));
    std::vector<Key> keys(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = reader.EnterIndex(i);
        const nlohmann::json& item = value[i];
        // The short form is recognised by its length alone; [0.5, [1, 0, 0]] has two elements, and
        // the inner list goes to the callback as the colour.
        if (item.is_array() && item.size() == 2) {
            keys[i].time = ReadUnit(item[0], reader, "time");
            auto inner = reader.Enter(valueName);
            readValue(keys[i], item[1]);
            continue;
        }
        // Exactly two members with both names present leaves no room for an unknown one, so no
        // separate check is needed. Key order is not checked in this function.
        if (!item.is_object() || item.size() != 2 || !item.contains("time") || !item.contains(valueName))
            reader.Fail(std::string("expected a key as {\"time\", \"") + valueName + "\"} or [time, " +
                        valueName + "], got " + JsonReader::Describe(item));
        keys[i].time = ReadUnit(item["time"], reader, "time");
        auto inner = reader.Enter(valueName);
        readValue(keys[i], item[valueName]);
    }
    return keys;
}

} // namespace

void FieldCodec<Gradient>::Read(Gradient& out, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_object())
        reader.Fail("expected a gradient as {\"mode\", \"colorKeys\", \"alphaKeys\"}, got " +
                    JsonReader::Describe(value));
    for (const auto& [name, item] : value.items())
        if (name != "mode" && name != "colorKeys" && name != "alphaKeys")
            reader.Fail("unknown member '" + name + "' of a gradient");
    // A list given in the JSON replaces the current one as a whole; keys are not merged. Working
    // on copies means a parse error leaves `out` untouched.
    std::vector<GradientColorKey> colors = out.colorKeys();
    std::vector<GradientAlphaKey> alphas = out.alphaKeys();
    GradientMode mode = out.mode();
    if (auto it = value.find("mode"); it != value.end()) {
        auto scope = reader.Enter("mode");
        if (*it == "Blend")
            mode = GradientMode::Blend;
        else if (*it == "Fixed")
            mode = GradientMode::Fixed;
        else
            reader.Fail("expected \"Blend\" or \"Fixed\", got " + JsonReader::Describe(*it));
    }
    if (auto it = value.find("colorKeys"); it != value.end()) {
        auto scope = reader.Enter("colorKeys");
        colors = ReadKeys<GradientColorKey>(*it, reader, "color",
                                            [&](GradientColorKey& k, const nlohmann::json& v) {
                                                FieldCodec<Color>::Read(k.color, v, reader);
                                            });
    }
    if (auto it = value.find("alphaKeys"); it != value.end()) {
        auto scope = reader.Enter("alphaKeys");
        alphas = ReadKeys<GradientAlphaKey>(*it, reader, "alpha",
                                            [&](GradientAlphaKey& k, const nlohmann::json& v) {
                                                k.alpha = ReadUnitHere(v, reader, "alpha");
                                            });
    }
    // The gradient reports bad keys with a standard exception; it is turned into a reader failure
    // so that it carries the field like other errors. The key list scopes have closed by now, so
    // the position is the gradient itself.
    try {
        out.SetKeys(std::move(colors), std::move(alphas));
    } catch (const std::invalid_argument& ex) {
        reader.Fail(ex.what()); // a colour with a non-finite channel
    }
    // Set after the keys, so when SetKeys throws the old mode stays.
    out.SetMode(mode);
}

nlohmann::ordered_json FieldCodec<Gradient>::Write(const Gradient& value, JsonWriter& writer) {
    using Json = nlohmann::ordered_json;
    Json colors = Json::array();
    // Each inner pair starts with a string, which makes the JSON library build an object from the
    // braces and not a nested list.
    for (const GradientColorKey& k : value.colorKeys())
        colors.push_back(
            Json{{"time", detail::WriteFloat(k.time)}, {"color", FieldCodec<Color>::Write(k.color, writer)}});
    Json alphas = Json::array();
    for (const GradientAlphaKey& k : value.alphaKeys())
        alphas.push_back(Json{{"time", detail::WriteFloat(k.time)}, {"alpha", detail::WriteFloat(k.alpha)}});
    return Json{{"mode", value.mode() == GradientMode::Fixed ? "Fixed" : "Blend"},
                {"colorKeys", std::move(colors)},
                {"alphaKeys", std::move(alphas)}};
}

} // namespace engine
