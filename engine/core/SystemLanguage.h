#pragma once

#include <string_view>

namespace engine {

// The device languages the mobile engine reports, in its order.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// The enum name of `language` ("SerboCroatian", "Unknown", ...).
std::string_view ToString(SystemLanguage language);
// Maps a POSIX locale such as "pt_BR.UTF-8" or "zh_TW" to a language (Unknown when unmapped).
SystemLanguage LanguageFromLocale(std::string_view locale);

} // namespace engine
