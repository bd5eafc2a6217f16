#pragma once
// A hook on one state of the boss's animator: it signs in with the animator
// on its object when created and hears only the state it is attached to
// (`state`). The two mini-gun spark hooks are its subclasses: on entering
// their state they find the spark's animator (tag "MiniGunSpark_Boss01"), on
// leaving it they switch the spark.
#include <string>
#include <string_view>
#include <utility>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class Boss01_StateHook : public Component, public AnimatorStateListener {
  public:
    std::string state;
    Ref<Animator> _sparkAnim;  // found on entering the state

    void Describe(Fields& f) override { f("state", state)("_sparkAnim", _sparkAnim); }
    void OnCreate() final;
    void OnStateEnter(Animator& animator, std::string_view entered) final;
    void OnStateLeave(Animator& animator, std::string_view left) final;

  protected:
    Boss01_StateHook(std::string defaultState, bool sparkOnLeave)
        : state(std::move(defaultState)), sparkOnLeave_(sparkOnLeave) {}

  private:
    const bool sparkOnLeave_;
};

}  // namespace vb
