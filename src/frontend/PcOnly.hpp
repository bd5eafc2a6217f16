#pragma once
// Keeps an object to the PC build: on mobile it switches its object off the
// first time it wakes. The controls page's way in carries it, since a phone
// has no keys to bind.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class PcOnly : public Component {
  public:
    void Describe(Fields&) override {}
    void OnCreate() override;
};

}  // namespace vb
