#pragma once
// The bomb thrower who carries the blue card. It stands its ground, watches
// for the player and throws like any bomb thrower; when it falls it leaves
// the card behind, once for the whole game, and the save remembers it fell,
// so the floor shows it dead when entered again.
#include <vector>

#include "enemies/BombermanSlider.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/IDamageable.hpp"

namespace vb {

class PlayerController;
class PoolingManager;

class CardBombermanController final : public Component, public IDamageable {
  public:
    Ref<Animator> _bombermanAnimator;
    Ref<BombermanSlider> _bombermanSlider;
    int bombermanLife = 6;
    Ref<GameObject> lifeBar;
    // Distances are measured from it; the thrower's own object when unset.
    Ref<GameObject> rootObject;
    MaterialRef bombermanMaterial;
    Ref<SpriteRenderer> bombermanRend;
    Ref<Rigidbody2D> bombermanRig;
    Ref<BoxCollider2D> bombermanBoxCollider;
    bool randomMove = true;  // true until the player has been sighted
    float distancePlayer = 0.0f;
    Ref<PlayerController> _playerController;
    Ref<GameObject> playerPosition;
    // 5.0 or 8.23 until sighted, then 29.
    float areaVision = 8.23f;
    float shootingArea = 6.0f;
    Ref<GameObject> middlePivot;  // where the vision circles are drawn in the editor
    float areaVisionInicial = 8.23f;
    Vec2 movement{};
    TemplateRef bomb;
    float fireRate = 1.5f;
    Ref<GameObject> bombBarrel;
    Ref<Rigidbody2D> bombRb;
    float nextFireTime = 0.0f;
    std::vector<Ref<GameObject>> pooledBombs;
    Ref<PoolingManager> _poolingManager;
    // Shown when the thrower falls, unless the save says it was dropped before.
    Ref<GameObject> blueCard;

    void ApplyDamage(int damage) override {
        bombermanLife -= damage;
        GroundEnemy::ShowHurt(_bombermanAnimator.Get());
    }
    bool TakesHits() override { return bombermanLife > 0; }
    void StealfhMode();  // spelt so: it is the name a scene binds the operation by
    // Lays the thrower down for good. The floor's script calls it, with the
    // life set to 0, when the save says the thrower fell before.
    void BombermanDeath();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnContact(const Collision2D& collision) override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void BombermanMovement();
    Vec2 RootPoint() const;

    bool dead_ = false;
};

}  // namespace vb
