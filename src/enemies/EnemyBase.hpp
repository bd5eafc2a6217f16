#pragma once
// The mark an arena counts: placed beside the controller of every enemy that
// has to fall before the arena opens. The enemy's death step calls Die(); the
// mark stays on the body, so the arena's list of marks stays valid.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class EnemyBase : public Component {
  public:
    bool isDead = false;

    virtual void Die();

    void Describe(Fields& f) override {
        f("isDead", isDead);
        f.Operation("Die", &EnemyBase::Die);
    }
};

}  // namespace vb
