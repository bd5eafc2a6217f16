/*
 * Switches a sprite between two colours on trigger events. Stay sets the see-through colour again
 * each time it arrives, so when one of two objects leaves, the normal colour lasts only until the
 * next Stay from the other.
 */
#include "world/props/SeeThroughSprite.hpp"

#include "platform/physics/Collider2D.hpp"

namespace vb {

namespace {
constexpr std::size_t kNormal = 0;
constexpr std::size_t kSeeThrough = 1;
}  // namespace

void SeeThroughSprite::Describe(Fields& f) {
    f("colorsArray", colorsArray);
    f.Check([this]() -> std::string {
        return colorsArray.size() < 2
                   ? "needs two colours: the normal one, then the see-through one"
                   : "";
    });
}

void SeeThroughSprite::OnStart() {
    sprite_ = GetComponent<SpriteRenderer>();
}

void SeeThroughSprite::OnTriggerStay(Collider2D&) {
    TakeColour(kSeeThrough);
}

void SeeThroughSprite::OnTriggerExit(Collider2D&) {
    TakeColour(kNormal);
}

void SeeThroughSprite::TakeColour(std::size_t index) {
    // A missing renderer or a short `colorsArray` leaves the colour unchanged.
    if (sprite_ && index < colorsArray.size()) sprite_->color = colorsArray[index];
}

}  // namespace vb
