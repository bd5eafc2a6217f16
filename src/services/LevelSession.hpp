#pragma once
// What the shared services need of the level scene's session controller:
// whether a cutscene runs, and the pause gate. The level's controller
// registers itself while it lives; menus and the splash have none.
#include "platform/Ref.hpp"

namespace vb {

class LevelSession {
public:
    virtual ~LevelSession() = default;
    virtual bool RunningCutscene() const = 0;
    virtual void SetCanPause(bool canPause) = 0;

    // The controller of the active level scene, or nullptr.
    static LevelSession* Current();
    // `owner` is the component that implements it: once it is destroyed, Current() is null.
    static void SetCurrent(LevelSession* session, Object* owner);
};

}  // namespace vb
