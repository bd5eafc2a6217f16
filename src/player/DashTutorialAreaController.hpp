#pragma once
// A tutorial zone: shows how to dash while the player stands in it.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class DashTutorialAreaController : public Component {
  public:
    Ref<GameObject> dashTutorialHud;

    void Describe(Fields& f) override { f("dashTutorialHud", dashTutorialHud); }
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void ShowHint(Collider2D& other, bool shown);
};

}  // namespace vb
