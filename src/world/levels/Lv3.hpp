#pragma once
// The death row's level script. The first time through, the lasers stay as
// the floor sets them; once the money vault has been reached they follow the
// power panel there: off while it is broken, on once it is repaired.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class Lv3 final : public Component {
  public:
    // Elements 0, 1 and 2 are switched together.
    std::vector<Ref<GameObject>> lasers;

    void Describe(Fields& f) override { f("lasers", lasers); }
    void OnFrame() override;
};

}  // namespace vb
