#pragma once
// Why the game clock stands still.
//
// A pause panel, a puzzle, a cutscene, a screen transition: each stops the
// clock for a reason of its own, held in the name of an object (the panel,
// the cutscene's manager), and lets go of that reason alone when it is done.
// The clock runs (time scale 1) exactly when no reason holds. A reason whose
// holder is destroyed, with its scene say, lets go by itself at the end of
// that frame or when the next scene is built, whichever comes first.
//
// Hold and Release set the time scale at once; nothing here touches it in
// between, so whoever sets Time::SetTimeScale by hand (an engine test) is
// left alone until the next hold or release.
//
// A reason may say whether the player sees a way out of it (the panel they
// can close, the cutscene that ends by itself); by default a holder that is a
// scene object shows while it is active. StoppedWithNoWayOut() is how long
// the clock has stood at 0 with no reason showing, in real seconds: a game
// stopped that way for long is stuck, and the soft-lock watch of the monkey
// runs says so.
//
// Hold and the rest run in the frame, on the main thread, like everything else.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.hpp"

namespace vb {

class ClockStops : public System {
  public:
    using Showing = std::function<bool()>;

    explicit ClockStops(Engine& engine) : System(engine) {}

    // The clock stops for `reason`, in `holder`'s name. Holding a reason held
    // already changes nothing but its way out, and stops the clock again.
    void Hold(const Object& holder, std::string_view reason, Showing showing = {});
    // Lets go of this one reason; the clock runs if it was the last.
    void Release(const Object& holder, std::string_view reason);
    bool Holds(const Object& holder, std::string_view reason) const;
    // Any reason holds.
    bool Stopped() const;
    // Any reason holds but (`holder`, `reason`) itself; with no holder, any at all.
    bool StoppedByOthers(const Object* holder = nullptr, std::string_view reason = {}) const;
    // "reason (holder)" for each reason that holds, oldest first: for messages.
    std::vector<std::string> Reasons() const;
    // Some reason that holds shows the player a way out.
    bool AnyShowing() const;
    double StoppedWithNoWayOut() const { return noWayOut_; }

    void SceneBuilt(Scene&) override { Prune(); }
    void AfterFrame() override;
    void EndOfFrame() override { Prune(); }

    static ClockStops& Get() { return Engine::Current().GetSystem<ClockStops>(); }

  private:
    struct Stop {
        std::shared_ptr<LifeToken> holder;
        std::string name;  // the holder's, for messages
        std::string reason;
        Showing showing;
        bool Alive() const { return holder && holder->object; }
        bool Is(const Object* o, std::string_view r) const {
            return Alive() && holder->object == o && reason == r;
        }
    };
    void Prune();
    void Apply();
    bool Shows(const Stop& stop) const;

    std::vector<Stop> stops_;
    double noWayOut_ = 0.0;
};

}  // namespace vb
