#pragma once
// The boss of the final vault. It can be hurt only while it is vulnerable
// (resting and attacking, not in the air), shows its life on the screen's
// bar, and on its death stops its tree, leaves the player unhurtable, and
// 4.7 s later opens the way out and records its death in the save. Its
// decisions are the behaviour tree's; its jumps are the movement
// controller's; its weapons are their own controllers on the same object.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/behaviour/BehaviourTreeRunner.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/IDamageable.hpp"
#include "player/PlayerController.hpp"
#include "session/CameraShakeController.hpp"

namespace vb {

class Boss01_Slider;

class Boss01_Controller final : public Component, public IDamageable {
  public:
    int bossLife = 200;
    Ref<SpriteRenderer> bossRend;
    MaterialRef bossDeadMaterial01;  // from the moment of death
    MaterialRef bossDeadMaterial02;  // once it has burnt out
    Ref<Rigidbody2D> bossRig;
    Ref<PolygonCollider2D> bossBoxCollider;
    Ref<Animator> _boss01Anim;
    Ref<BehaviourTreeRunner> behaviorTree;
    bool isVulnerable = true;
    Ref<Boss01_Slider> _boss01Slider;
    Ref<Animator> _moldingBoss01Anim;     // the bar's frame: "Damage", "Death"
    Ref<Animator> _fillBoss01Anim;        // the bar's fill: "ChangeColor"
    Ref<Animator> _sliderBackBoss01Anim;  // the bar's background: "ShortCircuit"
    Ref<Animator> _lifeBarBoss01Anim;     // the whole bar: "Appearing", "Disappearing"
    Ref<CameraShakeController> _cameraShakeController;
    Ref<GameObject> miniGunSpark;
    Ref<AudioSource> AudioJump, AudioFall, AudioCircuit, AudioSteam, AudioOil;
    Ref<GameObject> wallLimitPlayer;  // keeps the player in the fight until the boss is down
    Ref<PlayerController> _playerController;

    int BossLife() const { return bossLife; }
    // A life of 0 or below is kept at 0 and starts the death sequence.
    void SetBossLife(int life);
    void SetIsVulnerable(bool vulnerable) { isVulnerable = vulnerable; }
    bool IsVulnerable() const { return isVulnerable; }
    bool Dying() const { return dying_; }

    void ApplyDamage(int damage) override;
    // Only while it stands, alive, against a living player.
    bool TakesHits() override;

    // --- Called by the boss's animation clips ---
    void JumpAnticipation();
    void FallingLanding();
    void Death();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnContact(const Collision2D& collision) override;

  private:
    void BossDeath();
    Sequence BurnOut();
    Sequence DeathSounds();
    void RefreshBar();

    bool dying_ = false;
};

}  // namespace vb
