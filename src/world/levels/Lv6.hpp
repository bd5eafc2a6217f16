#pragma once
// The final vault's level script. On the first arrival the boss's entrance
// cutscene plays with the clock stopped and the boss kept out of sight; when
// it ends the boss and its life bar come in. Once the boss is dead it is kept
// hidden on every visit and the bank's alarm goes off: the siren at once,
// then, 0.3 s of game time later, the music stops and the screen pulses red.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "world/levels/CutsceneBoss01Man.hpp"
#include "world/levels/OneTimeCutscene.hpp"

namespace vb {

class Lv6 final : public Component {
  public:
    Ref<CutsceneBoss01Man> _cutsceneBoss01Man;
    Ref<GameObject> cutsceneBoss01;  // holds the cutscene's objects
    Ref<GameObject> boss01Prefab;
    Ref<Animator> _lifeBarBoss01Anim;
    Ref<Animator> _alarmScreenBoss01Anim;
    Ref<GameObject> pivotHud;
    Ref<AudioSource> audioAlarm;
    bool soundPlaying = false;  // the siren has started in this visit
    // The barrier the boss keeps the player in with. The boss takes it down as
    // it dies; on a later visit the script does, or the way out stays shut.
    Ref<GameObject> wallLimitPlayer;

    static constexpr float kAlarmScreenAfter = 0.3f;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    OneTimeCutscene Entrance() const;
    void ShowLifeBar();
    void Alarm();
    Sequence RaiseAlarm();

    bool alarmRaised_ = false;
};

}  // namespace vb
