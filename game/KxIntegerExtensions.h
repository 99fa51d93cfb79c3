#pragma once

#include <string>

// The maker's helpers on integers.
struct KxIntegerExtensions {
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", "112th".
    static std::string ToStringWithSuffix(int n);
    // Digits grouped by thousands with commas (en-us "N0"): 1234567 gives "1,234,567".
    static std::string ToDisplay(long long n);
    // At least `minDigits` digits (zero-padded), grouped by thousands with commas: the
    // "{0:0,0}" display format, 5 gives "05" and 1234 "1,234".
    static std::string ToGrouped(long long n, int minDigits = 1);
};
