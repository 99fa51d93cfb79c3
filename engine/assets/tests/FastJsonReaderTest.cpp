/*
 * Holds two ways of reading JSON to one reference. ParseCheckedJson gives the expected value or
 * error, and JsonDocument::Parse must match it on a table of hand-picked texts and on a scene
 * damaged one byte at a time. ReadJsonFast is also called directly, because its return value tells
 * whether it took a text or declined it. Results pass through Run, which turns a thrown AssetError
 * into data, and Difference, which names the first node that differs.
 */
#include "engine/assets/detail/FastJsonReader.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDocument.h"
#include "engine/assets/detail/CheckedJsonParse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::JsonDocument;
using nlohmann::json;

// What one parse gave: the value, or the error text.
struct Outcome {
    // Needed beside `value`: the text "null" parses to the same null that `value` holds after a
    // refusal.
    bool ok = false;
    json value;
    std::string error;
};

// Only AssetError counts as a refusal. Any other exception leaves Run and fails the test.
template <typename Parse> Outcome Run(Parse parse) {
    Outcome out;
    try {
        out.value = parse();
        // Set after the parse has returned, so a throw leaves it false.
        out.ok = true;
    } catch (const engine::AssetError& e) {
        out.error = e.what();
    }
    return out;
}

// Checked and Parsed pass the same name, "Doc.json", so that error texts which quote it can be
// compared word for word.
Outcome Checked(const std::string& text, JsonDocument::Shape shape = JsonDocument::Shape::Data) {
    return Run([&] { return engine::detail::ParseCheckedJson(text, "Doc.json", shape); });
}

Outcome Parsed(const std::string& text, JsonDocument::Shape shape = JsonDocument::Shape::Data) {
    return Run([&] { return JsonDocument::Parse(text, "Doc.json", shape); });
}

// The type's name, telling the three kinds of number apart.
std::string Kind(const json& v) {
    // type_name() gives "number" for all three numeric types, which would make a message such as
    // "number against number" useless.
    switch (v.type()) {
    case json::value_t::number_unsigned:
        return "unsigned";
    case json::value_t::number_integer:
        return "integer";
    case json::value_t::number_float:
        return "float";
    default:
        return v.type_name();
    }
}

// The first place where `a` and `b` differ in type or value ("" when they are the same). Doubles
// compare bit for bit: == would take 1 for 1.0 and 0.0 for -0.0.
std::string Difference(const json& a, const json& b, const std::string& path = "$") {
    // Comes first so that the branches below may read `b` as the same type as `a`. For 1 and 1.0
    // the result is "$: unsigned against float".
    if (a.type() != b.type())
        return path + ": " + Kind(a) + " against " + Kind(b);
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0 ? "" : path + ": " + a.dump() + " against " + b.dump();
    }
    if (a.is_array()) {
        // Equal sizes keep b[i] in range in the loop below. The path grows with each level, so a
        // mismatch deep down reads like "$.objects[0].name: ...".
        if (a.size() != b.size())
            return path + ": " + std::to_string(a.size()) + " items against " + std::to_string(b.size());
        for (size_t i = 0; i < a.size(); ++i)
            if (auto d = Difference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return "";
    }
    if (a.is_object()) {
        if (a.size() != b.size())
            return path + ": " + std::to_string(a.size()) + " keys against " + std::to_string(b.size());
        // json keeps object members sorted by key, so walking both in step pairs equal keys
        // whatever their order in the text. The size check above keeps `y` from running past its
        // end.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
            if (x.key() != y.key())
                return path + ": key " + x.key() + " against " + y.key();
            if (auto d = Difference(*x, *y, path + "." + x.key()); !d.empty())
                return d;
        }
        return "";
    }
    // Strings, booleans, both integer types and null end here. Their types are already equal, so
    // == cannot convert between numbers.
    return a == b ? "" : path + ": " + a.dump() + " against " + b.dump();
}

// Both paths agree: the same value node by node, or the same refusal word for word.
void ExpectAgree(const std::string& text, JsonDocument::Shape shape = JsonDocument::Shape::Data) {
    const Outcome reference = Checked(text, shape);
    const Outcome parsed = Parsed(text, shape);
    // ASSERT_EQ returns from ExpectAgree only, so a caller's loop goes on to its next case.
    // Without the early return, a value would be compared with the null of a refused parse.
    ASSERT_EQ(parsed.ok, reference.ok) << (reference.ok ? "refused: " + parsed.error : "accepted");
    if (reference.ok) {
        EXPECT_EQ(Difference(parsed.value, reference.value), "");
    } else {
        EXPECT_EQ(parsed.error, reference.error);
    }
}

// An empty variable counts as unset. The fallback is relative to the working directory.
std::filesystem::path AssetsFolder() {
    if (const char* env = std::getenv("KX_ASSETS_DIR"); env != nullptr && *env != '\0')
        return env;
    return "assets";
}

TEST(FastJsonReaderTest, ShippedContentReadsTheSameOnTheFastPath) {
    bool sawGame = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetsFolder())) {
        // extension() gives only the last part, so "Guard.prefab.json" is read as well as
        // "Game.json".
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ostringstream bytes;
        // Binary mode keeps line endings as they are on disk, so both readers get the file's exact
        // bytes.
        bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        const std::string text = bytes.str();
        const Outcome reference = Checked(text, JsonDocument::Shape::Objects);
        ASSERT_TRUE(reference.ok) << reference.error;
        json fast;
        // Called directly rather than through JsonDocument::Parse, whose result would be equal
        // even if the fast reader had declined the file.
        ASSERT_TRUE(engine::detail::ReadJsonFast(text, fast)) << "fell back to the checked parser";
        EXPECT_EQ(Difference(fast, reference.value), "");
        sawGame = sawGame || entry.path().filename() == "Game.json";
    }
    // A folder without JSON files would otherwise pass with nothing compared.
    EXPECT_TRUE(sawGame) << "no shipped scene found under " << AssetsFolder();
}

// Even levels are arrays and odd levels are objects, so both count towards the depth: Nested(3) is
// [{"k":[0]}]. The closers run from the innermost level outwards to match.
std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += i % 2 ? "{\"k\":" : "[";
    text += "0";
    for (int i = depth - 1; i >= 0; --i)
        text += i % 2 ? "}" : "]";
    return text;
}

TEST(FastJsonReaderTest, TrickyDocumentsGiveTheCheckedParsersValueOrError) {
    // What ReadJsonFast must return: true, false, or whichever it likes. Either is used for
    // numbers at or below the subnormal range. It loosens only this check, as the outcome must
    // still match the reference.
    enum class Fast { Takes, Declines, Either };
    struct Case {
        const char* name;
        // A std::string rather than a pointer, because one text contains a nul byte: "[]\0"s keeps
        // three characters where a C string would end after two.
        std::string text;
        Fast fast;
    };
    using namespace std::string_literals;
    // Many texts sit on both sides of a boundary. 18446744073709551615 is the largest 64-bit
    // unsigned value and the next number no longer fits. 9007199254740993.0 is 2^53 + 1, halfway
    // between two doubles, and rounds to the even one, 9007199254740992. The long 1.000...125 is 1
    // + 2^-53, again halfway, and rounds to 1, while one more digit at its end pushes it up to the
    // next double. Declines says nothing about the final outcome, which ExpectAgree takes from the
    // reference.
    const Case cases[] = {
        // numbers
        {"zero", "0", Fast::Takes},
        {"negative zero integer", "-0", Fast::Takes},
        {"negative zero double", "-0.0", Fast::Takes},
        {"largest unsigned", "18446744073709551615", Fast::Takes},
        {"past the largest unsigned", "18446744073709551616", Fast::Takes},
        {"largest signed", "9223372036854775807", Fast::Takes},
        {"smallest signed", "-9223372036854775808", Fast::Takes},
        {"past the smallest signed", "-9223372036854775809", Fast::Takes},
        {"far past the smallest signed", "-18446744073709551616", Fast::Takes},
        {"thirty digits", "123456789012345678901234567890", Fast::Takes},
        {"one tenth", "0.1", Fast::Takes},
        {"rounding of a sum", "[0.30000000000000004, 0.3, 2.675, 1.0000000000000002]", Fast::Takes},
        {"smallest normal", "2.2250738585072014e-308", Fast::Takes},
        {"largest double", "1.7976931348623157e308", Fast::Takes},
        {"past the largest double", "1.7976931348623159e308", Fast::Declines},
        {"exponent forms", "[1E5, 1e+5, 1e-5, 1.5E-3, 0e0, -0e-0, 1e0001]", Fast::Takes},
        {"overflow", "1e400", Fast::Declines},
        {"negative overflow", "[-1e400]", Fast::Declines},
        {"underflow", "1e-400", Fast::Either},
        {"subnormal", "4.9e-324", Fast::Either},
        {"just past half the smallest subnormal", "2.4703282292062328e-324", Fast::Either},
        {"halfway cases round to even",
         "[9007199254740993.0, 1.00000000000000011102230246251565404236316680908203125, "
         "1.000000000000000111022302462515654042363166809082031251]",
         Fast::Takes},
        {"long exact form of a tenth", "0.1000000000000000055511151231257827021181583404541015625",
         Fast::Takes},
        {"leading zero", "01", Fast::Declines},
        {"negative leading zero", "-01", Fast::Declines},
        {"dot without digits", "1.", Fast::Declines},
        {"leading dot", ".5", Fast::Declines},
        {"lone minus", "-", Fast::Declines},
        {"plus sign", "+1", Fast::Declines},
        {"exponent without digits", "[1e]", Fast::Declines},
        {"signed exponent without digits", "1e+", Fast::Declines},
        {"hex", "0x10", Fast::Declines},
        {"not a number", "NaN", Fast::Declines},
        {"infinity", "[-Infinity]", Fast::Declines},
        // strings
        {"plain string", R"("plain")", Fast::Takes},
        {"every short escape", R"("\" \\ \/ \b \f \n \r \t")", Fast::Takes},
        {"unicode escapes", R"("\u0041\u00e9\u20AC\uFFFF")", Fast::Takes},
        {"surrogate pair", R"(["\ud83d\ude00", "\uD83D\uDE00x", "\udbff\udfff"])", Fast::Takes},
        {"escaped nul", R"({"a\u0000b": "\u0000"})", Fast::Takes},
        {"lone high surrogate", R"("\ud83d")", Fast::Declines},
        {"high surrogate then text", R"("\ud83dx")", Fast::Declines},
        {"high surrogate then a letter escape", R"("\ud83d\u0041")", Fast::Declines},
        {"lone low surrogate", R"("\ude00")", Fast::Declines},
        {"unknown escape", R"("\x41")", Fast::Declines},
        {"short unicode escape", R"("\u12")", Fast::Declines},
        {"bad hex digit", R"("\u12g4")", Fast::Declines},
        {"raw UTF-8", "[\"\xC3\xA9\", \"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xF4\x8F\xBF\xBF\"]",
         Fast::Takes},
        {"overlong slash", "\"\xC0\xAF\"", Fast::Declines},
        {"overlong three bytes", "\"\xE0\x80\xAF\"", Fast::Declines},
        {"encoded surrogate", "\"\xED\xA0\x80\"", Fast::Declines},
        {"past U+10FFFF", "\"\xF4\x90\x80\x80\"", Fast::Declines},
        {"cut sequence", "\"\xE2\x82\"", Fast::Declines},
        {"stray continuation byte", "\"\x80\"", Fast::Declines},
        {"delete character", "\"\x7F\"", Fast::Takes},
        {"control character", "\"a\x01\"", Fast::Declines},
        {"raw tab", "\"a\tb\"", Fast::Declines},
        {"raw newline", "\"a\nb\"", Fast::Declines},
        {"unterminated", R"(["abc)", Fast::Declines},
        {"backslash at the end", R"("abc\)", Fast::Declines},
        // containers and literals
        {"empty containers", R"([[], {}, [[]], {"a": {}}])", Fast::Takes},
        {"empty object", "{}", Fast::Takes},
        {"literals", "[true, false, null]", Fast::Takes},
        {"cut literal", "tru", Fast::Declines},
        {"literal run on", "[truex]", Fast::Declines},
        {"keys out of order", R"({"b": 1, "a": 2, "c": 3, "": 4})", Fast::Takes},
        {"keys a prefix of each other", R"({"ab": 1, "a": 2, "a\u0000": 3})", Fast::Takes},
        {"duplicate key", R"({"a": 1, "a": 2})", Fast::Declines},
        {"duplicate key out of order", R"({"b": 1, "a": 2, "b": 3})", Fast::Declines},
        {"duplicate key by escape", R"({"a": 1, "\u0061": 2})", Fast::Declines},
        {"same key in two objects", R"([{"a": 1}, {"a": 2}])", Fast::Takes},
        {"nesting at the limit", Nested(JsonDocument::kMaxDepth), Fast::Takes},
        {"nesting one past the limit", Nested(JsonDocument::kMaxDepth + 1), Fast::Declines},
        {"trailing comma in array", "[1,]", Fast::Declines},
        {"trailing comma in object", R"({"a": 1,})", Fast::Declines},
        {"missing colon", R"({"a" 1})", Fast::Declines},
        {"missing comma", "[1 2]", Fast::Declines},
        {"key not a string", "{a: 1}", Fast::Declines},
        {"unclosed array", "[1, [2]", Fast::Declines},
        {"wrong closer", "[1}", Fast::Declines},
        {"trailing garbage", "[] x", Fast::Declines},
        {"extra closer", "[1]]", Fast::Declines},
        {"two documents", "{} {}", Fast::Declines},
        {"two numbers", "1 2", Fast::Declines},
        {"comment", "/* c */ {}", Fast::Declines},
        // text around the value
        {"byte order mark", "\xEF\xBB\xBF{\"a\": 1}", Fast::Declines},
        {"cut byte order mark", "\xEF\xBB{}", Fast::Declines},
        {"whitespace forms", " \t\r\n[ 1 ,\n\t2\r\n]\n ", Fast::Takes},
        {"form feed", "\f[]", Fast::Declines},
        {"nul after the value", "[]\0"s, Fast::Declines},
        {"empty text", "", Fast::Declines},
        {"only whitespace", " \n ", Fast::Declines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAgree(c.text);
        json fast;
        // Only the decision to take the text is checked here. The values were compared through
        // JsonDocument::Parse in ExpectAgree.
        const bool took = engine::detail::ReadJsonFast(c.text, fast);
        if (c.fast != Fast::Either) {
            EXPECT_EQ(took, c.fast == Fast::Takes);
        }
    }
}

// For each position the scene is cut there, has that byte replaced, and has a byte inserted before
// it. With 22 replacement bytes that makes 1 + 22 + 22 = 45 comparisons per position. No outcome
// is written down, since the reference supplies it.
TEST(FastJsonReaderTest, EveryOneByteChangeOfASceneGivesTheSameOutcome) {
    // Packs many kinds of token into a short text, as the work grows with each byte: escapes, a
    // surrogate pair, raw UTF-8, the largest unsigned number, -0, an exponent, literals and nested
    // containers.
    const std::string scene =
        "{\"objects\": [{\"name\": \"A\", \"active\": true, \"children\": [{\"name\": \"B\\u00e9\", "
        "\"components\": [{\"type\": \"Probe\", \"fields\": {\"speed\": -1.5e2, \"n\": 18446744073709551615, "
        "\"m\": [0, -0, null, false], \"s\": \"\\ud83d\\ude00\\n\xC3\xA9\"}}]}]}]}";
    // Besides JSON punctuation and number characters, these include a nul, a control character, a
    // lone UTF-8 continuation byte (0x80) and the lead bytes of two- and three-byte sequences
    // (0xC3, 0xED).
    const char replacements[] = {'"', '\\', '0', '9', '-', '+', '.',  'e',    'u',    '{',    '}',
                                 '[', ']',  ',', ':', ' ', 'x', '\0', '\x1F', '\x80', '\xC3', '\xED'};
    // Runs one step past the last byte, so the final pass compares the whole, unchanged scene. It
    // must stop there, because no byte is left to replace.
    for (size_t at = 0; at <= scene.size(); ++at) {
        SCOPED_TRACE("at " + std::to_string(at));
        ExpectAgree(scene.substr(0, at), JsonDocument::Shape::Objects);
        if (at == scene.size())
            break;
        for (char r : replacements) {
            std::string changed = scene;
            changed[at] = r;
            ExpectAgree(changed, JsonDocument::Shape::Objects);
            std::string grown = scene;
            // A fresh copy is used for each edit, so changes never add up.
            grown.insert(grown.begin() + static_cast<std::ptrdiff_t>(at), r);
            ExpectAgree(grown, JsonDocument::Shape::Objects);
        }
    }
}

} // namespace
