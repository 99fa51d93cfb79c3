/*
 * Builds a JSON document from text in one forward pass, with a cursor and an end pointer as its
 * only state. Value looks at the first byte and picks the function for that kind; Object and Array
 * call Value again for their contents. Each of these starts with the cursor on the first byte of
 * its value and, on success, leaves it just past the last one. A false result passes straight up
 * through every caller, with no attempt to recover.
 */
#include "engine/assets/detail/FastJsonReader.h"

#include "engine/assets/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace engine::detail {

namespace {

using nlohmann::json;

// Recursive descent over the bytes. Every function returns false at the first thing it does not
// accept, without saying why: the checked parser reads the text again and reports.
class Reader {
public:
    // Only pointers are kept, so the text must outlive the reader. It needs no terminating zero,
    // because the end is found by comparing with end_.
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        // Anything but white space after the value refuses the document, so "{} x" fails here.
        return at_ == end_;
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }

    // `depth` counts the arrays and objects around the value.
    bool Value(json& out, int depth) {
        // Empty text, or text that stops where a value is due, ends here before the byte is read.
        if (at_ == end_)
            return false;
        switch (*at_) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"': {
            json::string_t text;
            if (!String(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return Literal("true", out, json(true));
        case 'f':
            return Literal("false", out, json(false));
        case 'n':
            return Literal("null", out, json(nullptr));
        default:
            // Every other byte lands here, and Number refuses what is neither a digit nor '-'.
            // That also covers a ']' right after a comma, so [1,] is refused.
            return Number(out);
        }
    }

    bool Literal(std::string_view word, json& out, json value) {
        // The length test comes first so that the comparison stays inside the text. What follows
        // the word is left to the caller: in "truex" the x is refused there.
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(json& out, int depth) {
        // The outermost container has depth 1, so exactly kMaxDepth nested ones are accepted, the
        // same limit as in the checked parser. It also bounds the recursion, and with it the use
        // of the stack.
        if (depth > JsonDocument::kMaxDepth)
            return false;
        ++at_;
        out = json::object();
        // This refers to the map inside out, so out must not be assigned again while members are
        // being added.
        json::object_t& members = *out.get_ptr<json::object_t*>();
        SkipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            if (at_ == end_ || *at_ != '"')
                return false;
            json::string_t key;
            if (!String(key))
                return false;
            SkipSpace();
            if (at_ == end_ || *at_ != ':')
                return false;
            ++at_;
            SkipSpace();
            // Content files mostly list keys in order: then each one goes at the end without a search.
            json* slot = nullptr;
            // After "a" and "c", the key "d" is appended but "b" takes the search below. A
            // repeated key is never greater than the last one, so it always reaches the search
            // too.
            if (members.empty() || members.rbegin()->first < key) {
                slot = &members.emplace_hint(members.end(), std::move(key), nullptr)->second;
            } else {
                auto [it, inserted] = members.try_emplace(std::move(key));
                // The key is already there: a duplicate refuses the document instead of
                // overwriting the first value.
                if (!inserted)
                    return false;
                slot = &it->second;
            }
            if (!Value(*slot, depth))
                return false;
            SkipSpace();
            if (at_ == end_)
                return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',')
                return false;
            ++at_;
            // The loop now demands a quote, which is what refuses a comma before the closing
            // brace.
            SkipSpace();
        }
    }

    bool Array(json& out, int depth) {
        if (depth > JsonDocument::kMaxDepth)
            return false;
        ++at_;
        out = json::array();
        json::array_t& items = *out.get_ptr<json::array_t*>();
        SkipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The new element starts as null and is filled in place. Nested calls grow only their
            // own containers, so the reference stays valid until Value returns.
            if (!Value(items.emplace_back(), depth))
                return false;
            SkipSpace();
            if (at_ == end_)
                return false;
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',')
                return false;
            ++at_;
        }
    }

    // The string at the opening quote, decoded; runs without escapes are appended whole.
    bool String(json::string_t& out) {
        ++at_;
        // run marks the first byte not yet copied. For a\nb, "a" is copied at the backslash,
        // Escape adds the line feed, and run restarts at "b".
        const char* run = at_;
        while (at_ != end_) {
            // Where char is signed, bytes from 0x80 up would be negative and be taken for control
            // characters below.
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c == '\\') {
                out.append(run, at_);
                if (!Escape(out))
                    return false;
                run = at_;
            } else if (c < 0x20) {
                return false; // control characters must be escaped
            } else if (c < 0x80) {
                ++at_;
            } else if (!SkipUtf8()) {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    bool Escape(json::string_t& out) {
        // Steps over the backslash; on success the cursor ends past the whole escape, where String
        // starts its next run.
        ++at_;
        if (at_ == end_)
            return false;
        switch (*at_++) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        // A failed read gives -1, which misses the high surrogate range and is refused by the code
        // < 0 test below.
        int code = Hex4();
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate only counts with its low half right behind it.
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
                return false;
            at_ += 2;
            const int low = Hex4();
            // This refuses a wrong second half and also the -1 of a failed Hex4.
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) {
            // A low surrogate without a high one before it is no character, so it is refused like
            // bad hex digits.
            return false;
        }
        AppendUtf8(out, static_cast<std::uint32_t>(code));
        return true;
    }

    // The four hex digits at the cursor, or -1.
    int Hex4() {
        if (end_ - at_ < 4)
            return -1;
        int code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return -1;
            // Each digit moves the earlier ones up four bits: 00e9 runs through 0, 0, 14 and ends
            // at 14 * 16 + 9 = 233.
            code = code * 16 + digit;
        }
        return code;
    }

    static void AppendUtf8(json::string_t& out, std::uint32_t code) {
        // Escape has already ruled out surrogates and values past 0x10FFFF, so four bytes are
        // enough. The lead byte takes the top bits and each later byte six more: 0xE9 becomes 0xC3
        // 0xA9.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Steps over one well-formed UTF-8 sequence of two to four bytes (no overlong forms, no
    // surrogates, nothing past U+10FFFF), as nlohmann's lexer accepts them.
    bool SkipUtf8() {
        const auto* p = reinterpret_cast<const unsigned char*>(at_);
        const unsigned char lead = p[0];
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
        // characters.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The narrowed ranges do the exclusions: after E0 or F0 a smaller second byte would be
            // overlong, after ED a larger one would be a surrogate, and after F4 a larger one
            // would pass U+10FFFF.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length is tested first, so p[1] and the bytes after it are read only when they lie
        // inside the text.
        if (static_cast<size_t>(end_ - at_) < length || p[1] < low || p[1] > high)
            return false;
        for (size_t i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        at_ += length;
        return true;
    }

    // nlohmann's rules: an integer without '-' is unsigned, with '-' signed, and one out of range
    // of its type, or any number with a fraction or exponent, is a double rounded from the text.
    bool Number(json& out) {
        // Kept so that the double conversion can read the whole number again, sign included.
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative)
            ++at_;
        if (at_ == end_)
            return false;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        if (*at_ == '0') {
            // Nothing more is taken after a leading zero, so in "01" the 1 is left over and the
            // caller refuses it.
            ++at_;
        } else if (IsDigit(*at_)) {
            constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
            for (; at_ != end_ && IsDigit(*at_); ++at_) {
                const auto digit = static_cast<std::uint64_t>(*at_ - '0');
                // Tested before multiplying, so magnitude never wraps. At 1844674407370955161 a
                // next digit of 5 still fits and gives the maximum, while 6 sets overflow. The
                // flag stays set, and magnitude is not used after that.
                if (magnitude > (kMax - digit) / 10)
                    overflow = true;
                else
                    magnitude = magnitude * 10 + digit;
            }
        } else {
            return false;
        }
        bool isFloat = false;
        if (at_ != end_ && *at_ == '.') {
            ++at_;
            // At least one digit must follow the point, so "1." is refused; the exponent below has
            // the same rule.
            if (!SkipDigits())
                return false;
            isFloat = true;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-'))
                ++at_;
            if (!SkipDigits())
                return false;
            isFloat = true;
        }
        if (!isFloat && !overflow) {
            if (!negative) {
                out = static_cast<json::number_unsigned_t>(magnitude);
                return true;
            }
            // The limit is 2^63, the size of the smallest signed value: -9223372036854775808 stays
            // an integer, and -9223372036854775809 goes on to become a double.
            if (magnitude <= std::uint64_t{1} << 63) {
                out = static_cast<json::number_integer_t>(0 -
                                                          magnitude); // two's complement, INT64_MIN included
                return true;
            }
        }
        // from_chars rounds correctly, as the C library's strtod behind nlohmann does; values that
        // underflow or overflow are left to the checked parser.
        double value = 0;
        const auto [end, error] = std::from_chars(start, at_, value);
        // Besides range errors, this makes sure the conversion consumed exactly the characters
        // that were checked above.
        if (error != std::errc() || end != at_ || !std::isfinite(value))
            return false;
        out = static_cast<json::number_float_t>(value);
        return true;
    }

    // One or more digits.
    bool SkipDigits() {
        if (at_ == end_ || !IsDigit(*at_))
            return false;
        // The first digit is known to be there, so this loop moves at least one step.
        while (at_ != end_ && IsDigit(*at_))
            ++at_;
        return true;
    }

    // The cursor only moves forward and never passes end_; code that reads through it must compare
    // the two first or rely on a caller that did.
    const char* at_;
    const char* end_;
};

} // namespace

bool ReadJsonFast(std::string_view text, json& out) {
    // Values are written into out as they are read, so after false it may hold part of a document
    // and must not be used as a result.
    return Reader(text).Document(out);
}

} // namespace engine::detail
