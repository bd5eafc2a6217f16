#pragma once
// A pile of gold in the gold vault that the player can shoot to pieces: each
// round takes life and shows the bar; at no life left it crumbles with one
// crash, stops blocking and lies flat under everything. It keeps nothing in
// the save, so it stands whole again on every visit.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/IDamageable.hpp"
#include "world/loot/GoldLife.hpp"

namespace vb {

class PileOfGoldLifeController final : public Component, public IDamageable {
  public:
    int life = 20;
    Ref<GoldLife> _goldLife;
    Ref<GameObject> lifeObject;
    Ref<SpriteRenderer> spritePileOfGold;  // its own, found at start
    Ref<PolygonCollider2D> polygonCollider;
    Ref<BoxCollider2D> boxCollider;  // its own, found at start; may be absent
    Ref<Animator> pileOfGold;
    Ref<AudioSource> brokedGold;
    bool soundPlayed = false;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnContact(const Collision2D& collision) override;
    void ApplyDamage(int damage) override;
    bool TakesHits() override { return life > 0; }
};

}  // namespace vb
