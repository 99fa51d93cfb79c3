/*
 * Converts between device languages, their printable names and POSIX locale strings.
 * LanguageFromLocale cuts the language and region letters out of a locale, settles Chinese by
 * region and looks up the rest in a fixed table. ToString goes from a language to its name by
 * using the enum value as an index into an array. Neither function keeps changing state, and input
 * that matches nothing ends as Unknown rather than as an error.
 */
#include "engine/core/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

std::string_view ToString(SystemLanguage language) {
    // Names are found by position, so this list must keep exactly the order of the enum: Afrikaans
    // is 0, SerboCroatian 31, Unknown 43. A language inserted in the enum needs its name at the
    // same place here and a larger array size, otherwise later values print a neighbour's name.
    static constexpr std::array<std::string_view, 44> kNames{"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Hindi",
                                                             "Unknown"};
    // A negative value cast into the enum becomes a huge unsigned number here, so the single
    // upper-bound check below catches bad values on both sides.
    const auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

// Reads letters up to the first non-letter as the language and, after '_' or '-', the next run of
// letters as the region. For "pt_BR.UTF-8" that gives "pt" and "BR"; the '.' ends the scan and the
// encoding is ignored. An empty locale leaves both parts empty and ends as Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    std::string lang, region;
    size_t i = 0;
    // The casts to unsigned char are needed because the cctype functions are undefined for
    // negative values, which a plain char can hold for non-ASCII bytes.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    // The index still stands on the separator here, so the inner loop starts by stepping over it.
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-'))
        for (++i; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    // Chinese is the one language whose region matters, so it is decided before the table, which
    // has no "zh" row. "zh_TW" gives ChineseTraditional, while "zh_CN" and a bare "zh" give
    // ChineseSimplified; plain Chinese is not returned.
    if (lang == "zh") {
        // Traditional script regions; everything else reads as simplified.
        return (region == "TW" || region == "HK" || region == "MO") ? SystemLanguage::ChineseTraditional
                                                                    : SystemLanguage::ChineseSimplified;
    }
    using L = SystemLanguage;
    // Several codes may share a language: "iw" and "in" are the older ISO codes for Hebrew and
    // Indonesian, and "nb", "nn" and "no" all read as Norwegian. Keys must be lower case, because
    // the parsed language is.
    static constexpr std::pair<std::string_view, L> kTable[] = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
        {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
        {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"no", L::Norwegian},
        {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sh", L::SerboCroatian}, {"sr", L::SerboCroatian},
        {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
        {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},    {"hi", L::Hindi},
    };
    // The whole code has to match, so a three-letter code such as "fil" is not taken for "fi".
    for (const auto& [code, language] : kTable)
        if (lang == code)
            return language;
    // The locales "C" and "POSIX" also end here, as "c" and "posix" have no row.
    return L::Unknown;
}

} // namespace engine
