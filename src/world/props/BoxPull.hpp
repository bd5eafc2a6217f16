#pragma once
// A pushable box or safe's grab area: while the player stands in it, the grab
// button (mobile) and the grab hint show, and on PC the object nearest the
// player is held while Space is held down.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class PushPullController;

class BoxPull : public Component {
  public:
    Ref<GameObject> button;  // the on-screen grab button
    bool canPushPull = false;
    Ref<PushPullController> _pushPullController;
    bool enteredTrigger = false;
    bool isPC = true;
    Ref<GameObject> pushPullTutorialHud;  // the grab hint

    bool CanPushPull() const { return canPushPull; }

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerStay(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void PlayerInside(bool inside);
    bool Holding() const;
};

}  // namespace vb
