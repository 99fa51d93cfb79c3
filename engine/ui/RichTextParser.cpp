/*
 * Splits marked-up text into runs of one style each, reading the color, b, s and size tags and
 * three entities. Parse gathers characters in a pending buffer and flushes them under the old
 * style when a tag is accepted, while ApplyTag works out the new style and keeps a stack of
 * earlier ones for closing tags. Tags and entities it does not accept stay in the text as written.
 * Escape replaces the characters that Parse treats specially, so escaped text is displayed
 * unchanged.
 */
#include "engine/ui/RichTextParser.h"

#include "engine/math/ColorUtility.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

namespace engine {

namespace {

struct Style {
    bool hasColor = false;
    Color color;
    bool bold = false;
    bool strike = false;
    float sizeScale = 1.f;
    float size = 0.f;
};

// Colour counts only when it is set, so a leftover value cannot split a run.
bool SameStyle(const TextRun& r, const Style& s) {
    return r.hasColor == s.hasColor && (!s.hasColor || r.color == s.color) && r.bold == s.bold &&
           r.strikethrough == s.strike && r.sizeScale == s.sizeScale && r.size == s.size;
}

// Joins the text to the last run when the style is the same, so an unmatched closing tag between a
// and b still gives the single run ab.
void Emit(std::vector<TextRun>& runs, const Style& s, std::string_view text) {
    if (text.empty())
        return;
    if (!runs.empty() && SameStyle(runs.back(), s)) {
        runs.back().text.append(text);
        return;
    }
    TextRun r;
    r.text = std::string(text);
    r.hasColor = s.hasColor;
    r.color = s.color;
    r.bold = s.bold;
    r.strikethrough = s.strike;
    r.sizeScale = s.sizeScale;
    r.size = s.size;
    runs.push_back(std::move(r));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The length check keeps a lone quote from counting as both ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole view has to be a number: 12 passes, while 12a and an empty value fail.
bool ParseFloat(std::string_view v, float& out) {
    const char* end = v.data() + v.size();
    auto [ptr, ec] = std::from_chars(v.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Applies one tag body (between '<' and '>'); false when it is not a tag we know.
bool ApplyTag(std::string_view body, Style& style, std::vector<std::pair<std::string, Style>>& stack) {
    const bool closing = !body.empty() && body.front() == '/';
    if (closing)
        body.remove_prefix(1);
    // With no equals sign find gives npos, and the substr below then takes the whole body as the
    // name.
    const size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    if (name != "color" && name != "b" && name != "s" && name != "size")
        return false;
    if (closing) {
        if (!value.empty())
            return false;
        // A closing tag restores what its own opening tag changed; an unmatched one is dropped.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (it->first != name)
                continue;
            // Copied because the erase below destroys the stack entry.
            const Style before = it->second;
            // Converts the reverse iterator to the forward one for the same element; base() alone
            // would point one past it.
            stack.erase(std::next(it).base());
            // Only the tag's own property goes back, so tags may overlap: closing b while a later
            // color is open keeps that colour.
            if (name == "color") {
                style.hasColor = before.hasColor;
                style.color = before.color;
            } else if (name == "b") {
                style.bold = before.bold;
            } else if (name == "s") {
                style.strike = before.strike;
            } else {
                style.sizeScale = before.sizeScale;
                style.size = before.size;
            }
            break;
        }
        return true;
    }
    Style next = style;
    if (name == "color") {
        Color c;
        if (value.empty() || !ColorUtility::TryParseHtmlString(std::string(value), c))
            return false;
        next.hasColor = true;
        next.color = c;
    } else if (name == "b" || name == "s") {
        if (eq != std::string_view::npos)
            return false;
        (name == "b" ? next.bold : next.strike) = true;
    } else {
        std::string_view v = value;
        float number = 0.f;
        // A value of 150% gives a scale of 1.5 and clears any absolute size, while 20 and 20px
        // both give size 20.
        if (!v.empty() && v.back() == '%') {
            if (!ParseFloat(v.substr(0, v.size() - 1), number) || number < 0.f)
                return false;
            next.sizeScale = number / 100.f;
            next.size = 0.f;
        } else {
            if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px")
                v.remove_suffix(2);
            if (!ParseFloat(v, number) || number < 0.f)
                return false;
            next.size = number;
        }
    }
    // Saves the style from before this tag, which is what the matching closing tag reads back.
    stack.emplace_back(name, style);
    style = next;
    return true;
}

} // namespace

std::vector<TextRun> RichTextParser::Parse(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    Style style;
    // Plain mode gives one run with tags and entities left as typed, or no run for empty text.
    if (!richText) {
        Emit(runs, style, text);
        return runs;
    }
    std::vector<std::pair<std::string, Style>> stack;
    std::string pending;
    auto flush = [&] {
        Emit(runs, style, pending);
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '<') {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A tag has to close before the next opening bracket, so a stray less-than sign ahead
            // of a real tag stays text and the tag still works.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                Style before = style;
                const std::string_view body = text.substr(i + 1, close - i - 1);
                auto stackCopy = stack;
                if (ApplyTag(body, style, stackCopy)) {
                    // The pending text came before the tag, and flush reads the shared style, so
                    // the old style is put back for the flush and the new one set after it.
                    const Style after = style;
                    style = before;
                    flush();
                    style = after;
                    stack = std::move(stackCopy);
                    i = close + 1;
                    continue;
                }
            }
            pending.push_back(ch);
            ++i;
            continue;
        }
        if (ch == '&') {
            static const std::pair<std::string_view, char> entities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
            bool decoded = false;
            for (const auto& [entity, c] : entities)
                if (text.substr(i, entity.size()) == entity) {
                    pending.push_back(c);
                    // Skipping the whole entity means the decoded character is not scanned again:
                    // an escaped ampersand followed by lt; shows those four characters, and an
                    // escaped bracket cannot open a tag.
                    i += entity.size();
                    decoded = true;
                    break;
                }
            if (decoded)
                continue;
        }
        pending.push_back(ch);
        ++i;
    }
    // Text after the last tag is still pending here and would be lost without this.
    flush();
    return runs;
}

std::string RichTextParser::DisplayedText(std::string_view text, bool richText) {
    std::string out;
    for (const TextRun& r : Parse(text, richText))
        out += r.text;
    return out;
}

// Works in a single pass over the input, so the ampersands it adds are not escaped again.
std::string RichTextParser::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace engine
