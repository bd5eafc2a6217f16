#pragma once
// What the boss's behaviour tasks share: the boss's normal material, kept
// with the task in the tree's file, and the boss's parts, taken from the
// boss's object when the tree is built. The tree decides which task runs;
// each task starts one of the boss's doings and reports when it is over.
// None of them ever fails.
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/behaviour/BehaviourTask.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class BallisticMissileController;
class Boss01_Controller;
class Boss01_MovementController;
class KickController;
class MiniGunController;

class Boss01_Action : public BehaviourTask {
  public:
    MaterialRef bossMaterial;
    Ref<SpriteRenderer> _bossRend;
    Ref<Animator> _bossAnim;
    Ref<Boss01_Controller> _boss01Controller;
    Ref<Boss01_MovementController> _boss01MoveController;
    Ref<MiniGunController> _miniGunController;
    Ref<BallisticMissileController> _ballisticMissileController;
    Ref<KickController> _kickController;

    void Describe(Fields& f) override { f("bossMaterial", bossMaterial); }
    void OnAwake() final;

  protected:
    Boss01_Action() = default;
    // Back to the boss's own look (after a kick's glow).
    void WearBossMaterial();
};

}  // namespace vb
