#pragma once
// The bomb thrower: wanders and chases like the other ground enemies, but
// keeps lobbing bombs at where the player stands whenever the player is in
// sight and within its throwing range.
#include <vector>

#include "enemies/BombermanSlider.hpp"
#include "enemies/GroundEnemy.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class PoolingManager;

class BombermanController final : public GroundEnemy {
  public:
    // The vision rule gives it 5.0 or 8.23 while wandering, 29 in a chase.
    BombermanController() : GroundEnemy(4, 8.23f) {}

    float shootingArea = 6.0f;
    float areaVisionInicial = 8.23f;
    float fireRate = 1.5f;
    Ref<GameObject> bombBarrel;
    TemplateRef bomb;
    Ref<Rigidbody2D> bombRb;
    float nextFireTime = 0.0f;
    std::vector<Ref<GameObject>> pooledBombs;
    Ref<PoolingManager> _poolingManager;
    Ref<AudioSource> audioDeath;

    // The vision radius for a player outside it: nearer when crouching.
    // Spelt so: it is the name a scene binds the operation by.
    void StealfhMode();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void BombermanMovement();
    void BombermanDeath();
};

}  // namespace vb
