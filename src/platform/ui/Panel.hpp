#pragma once
// A panel: an image with the panel look ("ui_panel") unless the scene gives
// another sprite. Menus show and hide panels to switch pages.
#include "platform/ui/Image.hpp"

namespace vb {

class Panel : public Image {
  public:
    Panel() { sprite = "ui_panel"; }
};

}  // namespace vb
