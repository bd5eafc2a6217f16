/*
 * Keeps the boss's life and carries out its death. ApplyDamage lowers the life through
 * SetBossLife, which at 0 hands over to BossDeath. That halts the boss at once and starts BurnOut,
 * which makes the later changes, writes the save and finally destroys this component. The death
 * sounds are a separate sequence, started by Death rather than by BossDeath.
 */
#include "boss/Boss01_Controller.hpp"

#include "boss/Boss01_Slider.hpp"
#include "boss/BossEffects.hpp"
#include "enemies/PlayerProjectiles.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Boss01_Controller);

namespace {
constexpr float kLandingShake = 3.0f;
constexpr float kLandingShakeTime = 0.2f;
// The wreck smokes and sparks this long before the bar goes and the way opens.
constexpr float kBurnOutTime = 4.7f;
constexpr float kCircuitAfter = 0.5f;
// Counted from the circuit sound, not from the start of the death sounds.
constexpr float kOilAfter = 4.0f;
}  // namespace

void Boss01_Controller::Describe(Fields& f) {
    f("bossLife", bossLife)("bossRend", bossRend)("bossDeadMaterial01", bossDeadMaterial01)(
        "bossDeadMaterial02", bossDeadMaterial02)("bossRig", bossRig)(
        "bossBoxCollider", bossBoxCollider)("_boss01Anim", _boss01Anim)(
        "behaviorTree", behaviorTree)("isVulnerable", isVulnerable)("_boss01Slider", _boss01Slider)(
        "_moldingBoss01Anim", _moldingBoss01Anim)("_fillBoss01Anim", _fillBoss01Anim)(
        "_sliderBackBoss01Anim", _sliderBackBoss01Anim)("_lifeBarBoss01Anim", _lifeBarBoss01Anim)(
        "miniGunSpark", miniGunSpark)("AudioJump", AudioJump)("AudioFall", AudioFall)(
        "AudioCircuit", AudioCircuit)("AudioSteam", AudioSteam)("AudioOil", AudioOil)(
        "wallLimitPlayer", wallLimitPlayer)("_playerController", _playerController);
    f.Operation("JumpAnticipation", &Boss01_Controller::JumpAnticipation)
        .Operation("FallingLanding", &Boss01_Controller::FallingLanding)
        .Operation("Death", &Boss01_Controller::Death)
        .Operation("ApplyDamage", &Boss01_Controller::ApplyDamage);
}

void Boss01_Controller::OnCreate() {
    behaviorTree = GetComponent<BehaviourTreeRunner>();
    _cameraShakeController = FindObjectOfType<CameraShakeController>();
}

void Boss01_Controller::OnStart() {
    if (_boss01Slider) {
        // The life at the start, 200 unless the scene sets another, becomes the bar's maximum, so
        // the bar begins full.
        _boss01Slider->SetLifeMax(bossLife);
        _boss01Slider->SetLife(bossLife);
    }
    _playerController = FindObjectOfType<PlayerController>();
}

void Boss01_Controller::OnContact(const Collision2D& collision) {
    // The bar shows the life whether or not the shot counted.
    if (TakePlayerShot(collision, *this)) RefreshBar();
}

// ApplyDamage and SetBossLife leave the bar alone; after OnStart it is OnContact that brings it up
// to date.
void Boss01_Controller::RefreshBar() {
    if (_boss01Slider) _boss01Slider->SetLife(bossLife);
}

void Boss01_Controller::SetBossLife(int life) {
    bossLife = life;
    if (bossLife > 0) return;
    // A last hit can overshoot: life 3 less damage 5 gives -2, which is stored as 0 so that the
    // bar and later checks see no negative life.
    bossLife = 0;
    BossDeath();
}

void Boss01_Controller::ApplyDamage(int damage) {
    // In the air, already down, or the player down: nothing counts.
    if (!TakesHits()) return;
    SetBossLife(bossLife - damage);
    // On a killing hit BossDeath has already run by now, so these triggers follow the ones it set.
    if (_moldingBoss01Anim) _moldingBoss01Anim->SetTrigger("Damage");
    if (_fillBoss01Anim) _fillBoss01Anim->SetTrigger("ChangeColor");
}

// A missing player counts as no fight, and the boss takes no damage.
bool Boss01_Controller::TakesHits() {
    return isVulnerable && bossLife > 0 && _playerController && _playerController->PlayerLife() > 0;
}

void Boss01_Controller::BossDeath() {
    // SetBossLife can be called again with 0 or less; without this flag each such call would start
    // another BurnOut.
    if (dying_) return;
    dying_ = true;
    if (miniGunSpark) miniGunSpark->SetActive(false);
    if (_playerController) _playerController->SetIsVulnerable(false);
    // With the tree off, no behaviour task can start another attack or jump while the wreck burns.
    if (behaviorTree) behaviorTree->SetEnabled(false);
    if (bossRig) {
        bossRig->SetVelocity({});
        // A kinematic body ignores gravity and pushes, so the wreck stays where the boss died.
        bossRig->SetBodyType(RigidbodyType2D::Kinematic);
    }
    if (bossRend) bossRend->SetMaterial(bossDeadMaterial01);
    if (_boss01Anim) _boss01Anim->SetTrigger("Death");
    if (_sliderBackBoss01Anim) _sliderBackBoss01Anim->SetBool("ShortCircuit", true);
    StartSequence(BurnOut());
}

Sequence Boss01_Controller::BurnOut() {
    co_await Wait::Seconds(kBurnOutTime);
    if (_sliderBackBoss01Anim) _sliderBackBoss01Anim->SetBool("ShortCircuit", false);
    if (bossRend) bossRend->SetMaterial(bossDeadMaterial02);
    if (_moldingBoss01Anim) _moldingBoss01Anim->SetBool("Death", true);
    if (_lifeBarBoss01Anim) {
        _lifeBarBoss01Anim->SetBool("Appearing", false);
        _lifeBarBoss01Anim->SetBool("Disappearing", true);
    }
    if (wallLimitPlayer) wallLimitPlayer->SetActive(false);
    SaveData& save = SaveSystem::LocalData();
    // LocalData gives a reference, so both flags change the save in place and must be set before
    // Save is called.
    save.boss01Dead = true;
    save.alarmTriggered = true;
    SaveSystem::Save();
    // This comes last because the sequence uses this component's members up to here.
    Destroy(*this);
}

void Boss01_Controller::JumpAnticipation() {
    PlayEffect(AudioJump, Fx::BossJump);
}

void Boss01_Controller::FallingLanding() {
    PlayEffect(AudioFall, Fx::BossLanding);
    boss::Shake(_cameraShakeController, kLandingShake, kLandingShakeTime);
}

void Boss01_Controller::Death() {
    StartSequence(DeathSounds());
}

// The waits add up: steam at once, the circuit at 0.5 s, the oil at 4.5 s.
Sequence Boss01_Controller::DeathSounds() {
    PlayEffect(AudioSteam, Fx::BossDeathSteam);
    co_await Wait::Seconds(kCircuitAfter);
    PlayEffect(AudioCircuit, Fx::BossDeathCircuit);
    co_await Wait::Seconds(kOilAfter);
    PlayEffect(AudioOil, Fx::BossDeathOil);
}

}  // namespace vb
