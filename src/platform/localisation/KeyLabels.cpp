/*
 * Turns keys into the words a player reads and puts them in place of action names in braces.
 * FillKeyNames walks the text from brace to brace, picks a bound key for each known action and
 * asks KeyLabel for its words, which come from the locale table or straight from KeyName.
 */
#include "platform/localisation/KeyLabels.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/InputBindings.hpp"
#include "platform/localisation/Localization.hpp"

namespace vb {
namespace {
// Keys whose names are words.
constexpr std::array<Key, 19> kWordKeys = {
    Key::None,       Key::Space,     Key::Escape,     Key::Return,      Key::Tab,
    Key::Backspace,  Key::LeftShift, Key::RightShift, Key::LeftControl, Key::RightControl,
    Key::LeftAlt,    Key::RightAlt,  Key::UpArrow,    Key::DownArrow,   Key::LeftArrow,
    Key::RightArrow, Key::Mouse0,    Key::Mouse1,     Key::Mouse2};
}  // namespace

std::string KeyLabel(Localization& localization, Key key) {
    const bool word = std::find(kWordKeys.begin(), kWordKeys.end(), key) != kWordKeys.end();
    if (word || IsPadButton(key))
        return localization.GetString("controls.key." + std::string(KeyName(key)));
    const std::string_view name = KeyName(key);
    // Drops the five letters of the prefix: "Alpha1" reads "1".
    if (name.starts_with("Alpha")) return std::string(name.substr(5));
    return std::string(name);
}

std::string FillKeyNames(std::string text, Localization& localization,
                         const InputBindings& bindings) {
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string action = text.substr(open + 1, close - open - 1);
        // The braces stay and the search goes on from the next '{', so in "{a {Dash}" the inner
        // name is still found.
        if (!bindings.Has(action)) continue;
        const std::vector<Key>& keys = bindings.Keys(action);
        const auto bound =
            std::find_if(keys.begin(), keys.end(), [](Key k) { return k != Key::None; });
        const std::string label = KeyLabel(localization, bound != keys.end() ? *bound : Key::None);
        text.replace(open, close - open + 1, label);
        // Stops on the label's last character because the loop adds 1: "Space" moves open by 4.
        // Braces inside a label are therefore not read as names.
        open += label.empty() ? 0 : label.size() - 1;
    }
    return text;
}

}  // namespace vb
