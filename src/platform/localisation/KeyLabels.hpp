#pragma once
// Keys as the player reads them, in the selected language, and texts that
// name the keys of actions: a locale's text may hold "{Dash}", which shows
// the first key bound to the action "Dash" now ("Right mouse"), so that
// hints follow a rebinding.
#include <string>

#include "platform/Input.hpp"

namespace vb {

class InputBindings;
class Localization;

// Word keys (Space, Escape, the arrows, the mouse buttons) and a
// controller's buttons come from the table's "controls.key.NAME"; letters,
// digits and F-keys read the same in every language.
std::string KeyLabel(Localization& localization, Key key);

// `text` with every "{ACTION}" that names a known action replaced by the
// first of that action's keys (its first slot, else its second; "None" when
// it has none); other braces are left as they are.
std::string FillKeyNames(std::string text, Localization& localization,
                         const InputBindings& bindings);

}  // namespace vb
