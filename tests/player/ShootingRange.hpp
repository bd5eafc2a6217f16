#pragma once
// A small walled level (tests/data/shooting) with the real skin, gun,
// projectile and HUD templates: the level session spawns the saved skin, the
// HUD and the gun start in the first frame. Between construction and Begin()
// a test may retune the gun before it fills its pool.
#include <filesystem>
#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/SceneFile.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHUD.hpp"
#include "player/PlayerWeapon.hpp"
#include "session/GameController.hpp"

namespace vb::test {

class ShootingRange {
  public:
    explicit ShootingRange(int skin = 0, bool mobile = false) : s("shooting", mobile) {
        s.Save().selectedSkin = skin;
        s.w.engine.LoadSceneNow(kScene);
    }

    // Runs the first frame: everything starts.
    ShootingRange& Begin() {
        s.w.Step();
        return *this;
    }

    PlayerWeapon& Weapon() const { return *FindObjectOfType<PlayerWeapon>(); }
    PlayerHUD& Hud() const { return *FindObjectOfType<PlayerHUD>(); }
    PlayerController& Player() const { return *FindObjectOfType<PlayerController>(); }
    AudioSource& Source(const char* tag) const {
        return *FindWithTag(tag)->GetComponent<AudioSource>();
    }
    // The source the gun's shots play on: the level's looping gun source, or the Boito's own.
    AudioSource& ShotSource() const {
        AudioSource* own = Weapon().GetComponent<AudioSource>();
        return own ? *own : Source("LoopGun");
    }

    void AimAt(Vec2 world) { s.w.input().SetPointer(Camera::Main()->WorldToScreenPoint(world)); }
    // Aims along `offset` from the gun, which turns about its own position.
    void AimAtGunPlus(Vec2 offset) { AimAt(Weapon().transform().Position() + offset); }
    void HoldFire(bool held) { s.w.input().SetKey(Key::Mouse0, held); }
    // Projectiles of the gun's pool now in flight.
    std::vector<GameObject*> Flying() const {
        std::vector<GameObject*> out;
        for (const Ref<GameObject>& b : Weapon().pooledBullets)
            if (b && b->ActiveInHierarchy()) out.push_back(b.Get());
        return out;
    }
    float Now() const { return Time::GameTime(); }

    static constexpr const char* kScene = "ShootingRange";

    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "shooting"};
    ServicesWorld s;
    TestWorld& w = s.w;
};

}  // namespace vb::test
