#pragma once
// What the four ground enemies (cop, security guard, soldier, bomb thrower)
// share: they wander in random directions until the player comes into
// sight, then chase the player over the navigation mesh; they wear a life
// bar, lie down where they fall and sometimes leave a gift behind.
//
// Each enemy keeps the names its scenes use for its own fields (copLife,
// securityLife, …) and lends them to the pattern through the accessors
// below; the fields every enemy names alike live here. The enemies order
// their per-frame steps differently, so each writes its own steps out of
// these pieces.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Renderer.hpp"
#include "player/IDamageable.hpp"
#include "player/PlayerController.hpp"

namespace vb {

class EnemySlider;

class GroundEnemy : public Component, public IDamageable {
  public:
    // What an enemy leaves behind, by the draw it made when it started.
    enum class Gift { None, GoldenBullet, Vest, Coin };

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

    // Life goes down by the damage and nothing else happens here: the hit
    // handler refreshes the bar and the next frame's death step notices.
    void ApplyDamage(int damage) override { EnemyLife() -= damage; }
    bool TakesHits() override { return EnemyLife() > 0; }
    // Draws the random walk's next direction code, 0 to 8.
    void PositionDraw();

    // The random walk's direction for a code (0 and unknown codes stand still).
    static Vec2 WalkDirection(int code);
    // The gift for a draw of 1 to 19: three in nineteen each, else nothing.
    static Gift GiftFor(int draw);

    // Shared with the enemies that stand outside the pattern (the card carrier).
    static void LayBodyDown(Rigidbody2D* body, Collider2D* collider, Renderer* renderer,
                            const MaterialRef& deadMaterial);
    static void PlayEffect(const Ref<AudioSource>& source, int index);

  protected:
    // --- The enemy's own fields, under its own names ---
    virtual int& EnemyLife() = 0;
    virtual float& VisionRadius() = 0;
    virtual int& MoveDraw() = 0;
    virtual int& PowerUpGift() = 0;
    virtual NavAgent* Agent() = 0;
    virtual Animator& BodyAnimator() = 0;
    virtual EnemySlider* LifeBarHolder() = 0;

    // --- Start-up ---
    // The agent on the enemy's own object, kept flat and switched off.
    NavAgent* TakeAgent();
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
    // An armed enemy faces where its gun aims: running when its agent moves,
    // standing otherwise.
    void FaceAlongGun(Vec2 from, Vec2 gunDirection);

    // --- Hits ---
    void HitByPlayerProjectile(const Collision2D& collision);

    // --- Death ---
    void StopAgent();
    void HideLifeBar();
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
