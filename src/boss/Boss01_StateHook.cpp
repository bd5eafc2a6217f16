/*
 * Listens to the animator on its own object and ignores every state but its own. Entering the
 * state finds the spark's animator; leaving it sets ActiveSpark to the flag given to the
 * constructor.
 */
#include "boss/Boss01_StateHook.hpp"

#include "platform/Engine.hpp"

namespace vb {

void Boss01_StateHook::OnCreate() {
    if (Animator* animator = GetComponent<Animator>()) animator->AddListener(*this);
}

void Boss01_StateHook::OnStateEnter(Animator&, std::string_view entered) {
    if (entered != state) return;
    GameObject* spark = FindWithTag("MiniGunSpark_Boss01");
    _sparkAnim = spark ? spark->GetComponent<Animator>() : nullptr;
}

void Boss01_StateHook::OnStateLeave(Animator&, std::string_view left) {
    if (left != state || !_sparkAnim) return;
    _sparkAnim->SetBool("ActiveSpark", sparkOnLeave_);
}

}  // namespace vb
