/*
 * Keeps one session pointer per engine beside a weak hold on its owner's life, so a lookup does
 * not return a session whose owner is gone.
 */
#include "services/LevelSession.hpp"

#include <memory>

#include "platform/Engine.hpp"

namespace vb {
namespace {
// One for each engine.
struct Registered {
    LevelSession* session = nullptr;
    std::weak_ptr<LifeToken> owner;
};
Registered& Slot() {
    return Engine::Current().Kept<Registered>();
}
}  // namespace

LevelSession* LevelSession::Current() {
    if (!Engine::CurrentOrNull()) return nullptr;
    const auto owner = Slot().owner.lock();
    return owner && owner->object ? Slot().session : nullptr;
}

void LevelSession::SetCurrent(LevelSession* session, Object* owner) {
    Slot().session = session;
    // Without an owner Current() gives null, whatever the session is.
    Slot().owner = owner ? owner->Life() : nullptr;
}

}  // namespace vb
