/*
 * Stages the boss's entrance, the life bar and the alarm after his death, from three save flags.
 * OnStart hides what should not be there and attempts the entrance cutscene. OnFrame brings the
 * boss in when that cutscene ends, then keeps the life bar up and watches for the alarm. The
 * alarm's late part runs as a sequence, started once for each instance of this script.
 */
#include "world/levels/Lv6.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(Lv6);

void Lv6::Describe(Fields& f) {
    f("_cutsceneBoss01Man", _cutsceneBoss01Man)("cutsceneBoss01", cutsceneBoss01)(
        "boss01Prefab", boss01Prefab)("_lifeBarBoss01Anim", _lifeBarBoss01Anim)(
        "_alarmScreenBoss01Anim", _alarmScreenBoss01Anim)("pivotHud", pivotHud)(
        "audioAlarm", audioAlarm)("soundPlaying", soundPlaying)("wallLimitPlayer", wallLimitPlayer);
}

// The boss's entrance leaves the player's look alone: no one has hurt him here yet.
OneTimeCutscene Lv6::Entrance() const {
    return {.manager = _cutsceneBoss01Man.Get(),
            .object = cutsceneBoss01.Get(),
            .passed = &SaveData::cutBoss01Passed,
            .hideWhenPassed = false,
            .stopsClock = true,
            .startCondition = [](const SaveData& s) { return !s.cutBoss01Passed; },
            .finishCondition = [](const SaveData& s) { return !s.cutBoss01Passed; }};
}

void Lv6::OnStart() {
    const SaveData& save = SaveSystem::LocalData();
    // The boss is hidden before the entrance starts. With the entrance passed and the boss alive,
    // neither this line nor the ones below touch him, so he stays as the scene has him.
    if (!save.cutBoss01Passed && boss01Prefab) boss01Prefab->SetActive(false);
    Entrance().Start(*this, pivotHud.Get(), nullptr);
    if (!save.boss01Dead) return;
    if (boss01Prefab) boss01Prefab->SetActive(false);
    if (wallLimitPlayer) wallLimitPlayer->SetActive(false);
}

void Lv6::OnFrame() {
    // This is true as the entrance ends, the one place that makes the hidden boss active again.
    if (Entrance().CheckFinish(pivotHud.Get())) {
        if (boss01Prefab) boss01Prefab->SetActive(true);  // the fight begins
        if (_lifeBarBoss01Anim) _lifeBarBoss01Anim->SetBool("Appearing", true);
    }
    ShowLifeBar();
    Alarm();
}

void Lv6::ShowLifeBar() {
    const SaveData& save = SaveSystem::LocalData();
    // Covers a return visit with the boss still alive, where no entrance ends to bring the bar in.
    if (!save.boss01Dead && save.cutBoss01Passed && _lifeBarBoss01Anim)
        _lifeBarBoss01Anim->SetBool("Appearing", true);
}

void Lv6::Alarm() {
    const SaveData& save = SaveSystem::LocalData();
    // Both flags are needed: a dead boss without alarmTriggered raises nothing yet.
    if (!save.alarmTriggered || !save.boss01Dead) return;
    // The siren and the sequence have separate guards. soundPlaying is also a described field, so
    // a scene that sets it true skips the siren and still gets the screen.
    if (!soundPlaying) {
        PlayEffect(audioAlarm, Fx::Alarm);
        soundPlaying = true;
    }
    if (alarmRaised_) return;
    // Set before the sequence starts, since Alarm() runs again on each frame of its wait and would
    // otherwise start another. It is not saved, so a later visit raises the alarm anew.
    alarmRaised_ = true;
    StartSequence(RaiseAlarm());
}

Sequence Lv6::RaiseAlarm() {
    co_await Wait::Seconds(kAlarmScreenAfter);
    GameManager* manager = GameManager::Instance();
    // Without a manager or its audio the music step is skipped and the screen still turns on.
    if (manager && manager->AudioManager()) manager->AudioManager()->StopBackgroundMusic();
    if (_alarmScreenBoss01Anim) _alarmScreenBoss01Anim->SetBool("TriggerAlarm", true);
}

}  // namespace vb
