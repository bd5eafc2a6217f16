#pragma once
// What the four ground enemies (cop, security guard, soldier, bomb thrower)
// share: they wander in random directions until the player comes into
// sight, then chase the player over the navigation mesh; they wear a life
// bar, lie down where they fall and sometimes leave a gift behind.
//
// The state of the pattern lives here. What every enemy's scenes name alike
// (randomMoveSpeed, lifeBar, …) is described once, by DescribeGroundEnemy;
// what each enemy names its own way (the cop's life is "copLife", the
// guard's "securityLife") is bound onto the same fields by the enemy's row of
// SceneNames. The enemies order their per-frame steps differently, so each
// writes its own steps out of these pieces.
#include "enemies/EnemyGun.hpp"
#include "enemies/EnemySlider.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "player/IDamageable.hpp"
#include "player/PlayerController.hpp"

namespace vb {

class GroundEnemy : public Component, public IDamageable {
  public:
    // What an enemy leaves behind, by the draw it made when it started.
    enum class Gift { None, GoldenBullet, Vest, Coin };

    // --- Named by each enemy's scenes in its own way (SceneNames) ---
    int life;
    // Rewritten by the vision rule: one radius while wandering, a wider one in a chase.
    float visionRadius;
    int moveDraw = 0;     // the random walk's direction code: stands until the first draw
    int powerUpGift = 0;  // the draw that picks what it leaves behind
    Ref<NavAgent> agent;
    Ref<Animator> bodyAnimator;
    Ref<EnemySlider> lifeBarHolder;
    Ref<Rigidbody2D> body;
    Ref<BoxCollider2D> bodyCollider;
    MaterialRef deadMaterial;  // the look it lies down with
    Ref<SpriteRenderer> bodyRenderer;

    // --- Named alike by every enemy's scenes ---
    float randomMoveSpeed = 1.5f;
    Ref<GameObject> middlePivot;  // where the vision circles are drawn in the editor
    // Drops appear at its position and rotation; the enemy's own object when unset.
    Ref<GameObject> rootObject;
    Ref<GameObject> lifeBar;
    TemplateRef GoldenBullet;
    TemplateRef Vest;
    TemplateRef Coin;
    bool randomMove = true;
    Vec2 movement{};        // towards the player, unit length
    Vec2 movementRandom{};  // the random walk's direction, not normalised
    float distancePlayer = 0.0f;
    bool isDrop = false;
    Ref<GameObject> playerPosition;
    Ref<PlayerController> _playerController;

    // Life goes down by the damage and the body flinches; the hit handler
    // refreshes the bar and the next frame's death step notices.
    void ApplyDamage(int damage) override {
        life -= damage;
        ShowHurt(bodyAnimator.Get());
    }
    bool TakesHits() override { return life > 0; }
    // The flinch of a hit: the "Hurt" trigger, on an animator whose controller has one.
    static void ShowHurt(Animator* animator);
    // Draws the random walk's next direction code, 0 to 8.
    void PositionDraw();
    // A player's round that touches the enemy hurts it and refreshes its bar.
    void OnContact(const Collision2D& collision) override;

    // The random walk's direction for a code (0 and unknown codes stand still).
    static Vec2 WalkDirection(int code);
    // The gift for a draw of 1 to 19: three in nineteen each, else nothing.
    static Gift GiftFor(int draw);

    // Shared with the enemies that stand outside the pattern (the card carrier).
    static void LayBodyDown(Rigidbody2D* body, Collider2D* collider, Renderer* renderer,
                            const MaterialRef& deadMaterial);

  protected:
    GroundEnemy(int startingLife, float startingVision)
        : life(startingLife), visionRadius(startingVision) {}

    // An enemy's scene names for the fields above, in their order.
    struct SceneNames {
        const char* life;
        const char* visionRadius;
        const char* moveDraw;
        const char* powerUpGift;
        const char* agent;
        const char* bodyAnimator;
        const char* lifeBarHolder;
        const char* body;
        const char* bodyCollider;
        const char* deadMaterial;
        const char* bodyRenderer;
    };
    // Lists the pattern's fields: the enemy's own names, then those all share.
    void DescribeGroundEnemy(Fields& f, const SceneNames& names);
    Animator& BodyAnimator() const { return *bodyAnimator; }

    // --- Start-up ---
    // Takes the agent on the enemy's own object, kept flat and switched off.
    void TakeAgent();
    void FindPlayer();
    // The level's shared sound source (tag "AudioSource"), or nullptr.
    AudioSource* FindSharedSound() const;
    // The player's animator, once FindPlayer has found the player.
    Animator* FindPlayerAnimator() const;
    void SetUpLifeBar();
    void DrawPowerUpGift();
    // PositionDraw 1.3 s after start, then every 1.8 s.
    void StartDirectionDraws();
    void StopDirectionDraws();

    // --- Vision and movement ---
    bool HasPlayer() const { return playerPosition && _playerController; }
    Vec2 PlayerPoint() const { return playerPosition->transform().Position(); }
    bool PlayerAlive() const { return _playerController->PlayerLife() >= 1; }
    // Only a player whose life is exactly gone sends the enemies back to wandering.
    bool PlayerLifeIsZero() const { return _playerController->PlayerLife() == 0; }
    void MeasureDistanceToPlayer(Vec2 from);
    // Where distances are measured from and drops appear: the root object,
    // or the enemy's own object when the scene left it unset.
    const Transform& RootTransform() const;
    bool WithinSight(float innerBound = 0.0f);
    // A crouching player is seen from nearer.
    void StealthRule(float crouching, float standing);
    void SightPlayer();
    void ReturnToWandering();
    // One step of the random walk; nothing while chasing.
    void RandomMove();
    // Heads for the player; stands once within the agent's stopping distance.
    void ChasePlayer();
    // The armed enemies' movement step, the guard's order: sight with no inner
    // bound, the stealth rule and a walk when the player is outside the radius,
    // a chase (firing on the way) that widens the radius, and back to wandering
    // once the player's life is exactly gone. Distances from the root object.
    void ArmedMovement(float crouching, float standing, float chaseVision);
    // What an armed enemy does with its weapon on each chasing frame.
    virtual void FireWhileChasing() {}

    // --- Facing ---
    void AimAtPlayer(Vec2 from);
    // Runs along the agent's velocity, or stands facing the player.
    void FaceAlongAgent(Vec2 from);
    // An armed enemy faces where its gun aims while it chases: running when
    // its agent moves, standing otherwise.
    void FaceAlongGun(const EnemyGun* gun);
    // An armed enemy's shot, once its gun is ready: `trigger` on the gun's animator.
    static void FireWhenReady(EnemyGun* gun, Animator* gunAnimator, const char* trigger);

    // --- Death ---
    void StopAgent();
    void HideLifeBar();
    // Stops the body, takes its collider away and gives it the dead look.
    void LieDown();
    // The player's hurt look ends when the one who hurt it falls.
    static void ResetPlayerHitDamage(Animator* playerAnimator);
    // Tells the arena, when there is one to tell.
    void TellEnemyBase();
    // Takes the controller off the body: its timers and strikes end now,
    // not at the end of the frame.
    void RemoveController();

    // --- Drop ---
    // Acts once, on the frame life is gone (it runs before the death step).
    void RandomSystemDrop();

  private:
    // Cancelling looks through every scheduled call, so a chase does it once.
    bool directionDrawsRunning_ = false;
};

}  // namespace vb
