/*
 * Reads a colour from JSON, either a hex string or an array of three or four numbers, and throws
 * AssetError, prefixed with the caller's `where`, for anything else.
 */
#include "platform/render/LookColor.hpp"

#include "platform/Assets.hpp"

namespace vb {

Color ParseLookColor(const nlohmann::json& j, const std::string& where) {
    float c[4] = {1, 1, 1, 1};
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Checking every digit first means std::stoul below can't throw.
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) throw AssetError(where + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // "#ff8000" gives 1, about 0.502 and 0; without a fourth pair alpha stays 1.
        for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i)
            c[i] = static_cast<float>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        return {c[0], c[1], c[2], c[3]};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number())
                throw AssetError(where + ": colour parts are numbers from 0 to 1");
            // Numbers are taken as they are, without clamping.
            c[i] = j[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    throw AssetError(where + ": expected a colour \"#rrggbb\" or [r, g, b, a]");
}

}  // namespace vb
