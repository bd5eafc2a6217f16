#pragma once
// The languages of the game, in the order of the localisation system's list of locales: the
// value is used as an index into that list.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vb {

enum class LanguageChange : std::int32_t { EN = 0, PT = 1, ES = 2, FR = 3, DE = 4, IT = 5, RU = 6 };

inline constexpr std::array<std::string_view, 7> kLanguageChangeNames = {"EN", "PT", "ES", "FR",
                                                                         "DE", "IT", "RU"};

constexpr bool IsLanguageChange(std::int32_t value) {
    return value >= 0 && value < static_cast<std::int32_t>(kLanguageChangeNames.size());
}

constexpr std::string_view LanguageChangeName(LanguageChange language) {
    const auto index = static_cast<std::int32_t>(language);
    return IsLanguageChange(index) ? kLanguageChangeNames[static_cast<std::size_t>(index)] : "";
}

constexpr std::optional<LanguageChange> ParseLanguageChange(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageChangeNames.size(); ++i) {
        if (kLanguageChangeNames[i] == name) return static_cast<LanguageChange>(i);
    }
    return std::nullopt;
}

}  // namespace vb
