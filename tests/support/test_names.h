#pragma once
// Names for the cases of a parameterised test, made from the words that describe them.
#include <cctype>
#include <string>
#include <string_view>

// "vehicle no-coins panel" reads "VehicleNoCoinsPanel": a gtest name takes letters, digits and '_'
// only, so each word starts with a capital and everything else between them goes.
inline std::string caseName(std::string_view words) {
    std::string name;
    bool upper = true;
    for (char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(u)) : c;
        upper = false;
    }
    return name;
}
