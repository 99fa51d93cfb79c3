/*
 * Turns numbers into display text: clock times, English ordinals and comma-grouped integers. Each
 * function depends only on its arguments, and ToDisplay is ToGrouped without padding.
 */
#include "game/KxFloatExtensions.h"
#include "game/KxIntegerExtensions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string KxFloatExtensions::ToStringTime(float seconds) {
    // Truncation toward zero; non-finite input shows as zero rather than undefined behaviour.
    const long long t = std::isfinite(seconds) ? static_cast<long long>(seconds) : 0;
    char buf[48];
    // Both parts carry the sign of t, so the minus is printed once and the parts as magnitudes:
    // -75 gives -1 and -15, shown as "-01:15".
    const long long minutes = t / 60, rest = t % 60;
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld", t < 0 ? "-" : "", std::llabs(minutes),
                  std::llabs(rest));
    return buf;
}

std::string KxIntegerExtensions::ToStringWithSuffix(int n) {
    const std::string digits = std::to_string(n);
    const auto endsWith = [&](const char* tail) {
        const std::string s(tail);
        return digits.size() >= s.size() && digits.compare(digits.size() - s.size(), s.size(), s) == 0;
    };
    // The teens must be tested before the single digits: 112 also ends in "2" and would otherwise
    // become "112nd".
    if (endsWith("11") || endsWith("12") || endsWith("13"))
        return digits + "th";
    if (endsWith("1"))
        return digits + "st";
    if (endsWith("2"))
        return digits + "nd";
    if (endsWith("3"))
        return digits + "rd";
    return digits + "th";
}

std::string KxIntegerExtensions::ToDisplay(long long n) {
    return ToGrouped(n, 1);
}

std::string KxIntegerExtensions::ToGrouped(long long n, int minDigits) {
    const bool negative = n < 0;
    // Through unsigned so the smallest value has a magnitude.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    // Padding comes before grouping, so added zeros are grouped too: 5 with minDigits 4 gives
    // "0,005".
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three; i > 0 prevents a leading
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
