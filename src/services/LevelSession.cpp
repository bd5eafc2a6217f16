/*
 * Keeps one session pointer for the whole program beside a weak reference to its owner's life
 * token. Current() hands the pointer out only while that token still has an object.
 */
#include "services/LevelSession.hpp"

#include <memory>

namespace vb {
namespace {
struct Registered {
    LevelSession* session = nullptr;
    std::weak_ptr<LifeToken> owner;
};
Registered& Slot() {
    static Registered slot;
    return slot;
}
}  // namespace

LevelSession* LevelSession::Current() {
    const auto owner = Slot().owner.lock();
    return owner && owner->object ? Slot().session : nullptr;
}

void LevelSession::SetCurrent(LevelSession* session, Object* owner) {
    Slot().session = session;
    Slot().owner = owner ? owner->Life() : nullptr;
}

}  // namespace vb
