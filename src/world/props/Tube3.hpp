#pragma once
// A tube that lets off a puff of steam as the player walks by.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class Tube3 : public Component {
  public:
    Ref<Animator> _tube3Anim;

    void Describe(Fields& f) override { f("_tube3Anim", _tube3Anim); }
    void OnTriggerEnter(Collider2D& other) override;
};

}  // namespace vb
