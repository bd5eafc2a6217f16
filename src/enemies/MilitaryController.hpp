#pragma once
// The soldier: the guard's way of fighting with a machine gun, a wider chase
// and a vision radius of its own, which a crouching player shrinks to 4.
#include <vector>

#include "enemies/GroundEnemy.hpp"
#include "enemies/M249Controller.hpp"
#include "enemies/MilitarySlider.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class PoolingManager;

class MilitaryController final : public GroundEnemy {
  public:
    MilitaryController() : GroundEnemy(6, 6.0f) {}

    std::vector<Ref<GameObject>> pooledBullets;  // the gun keeps the rounds
    Ref<PoolingManager> _poolingManager;
    float areaVisionInicial = 6.0f;  // the scene's radius, remembered at start
    Ref<M249Controller> _m249Controller;
    Ref<GameObject> weaponHolder;
    Ref<Animator> _m249Anim;
    Ref<AudioSource> audioDeath;

    // The vision radius for a player outside it: 4 when crouching, else the scene's.
    // Spelt so: it is the name a scene binds the operation by.
    void StealfhMode();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnAfterFrame() override;

  protected:
    void FireWhileChasing() override;

  private:
    void MilitaryMovement();
    void MilitaryDeath();
};

}  // namespace vb
