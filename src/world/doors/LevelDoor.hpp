#pragma once
// What every door that leads to another scene shares: the level-transition
// sequence. The player walks into the door; if the door's condition holds it
// writes the next scene's progress code and spawn into the save, starts the
// screen transition, waits the transition's delay in real time (the clock
// stands still meanwhile) and loads the next scene by the platform's name.
//
// Each named door is a thin subclass carrying only its condition and what it
// adds to the steps: the hooks below, each a no-op (or the plain step) here.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "services/LoadingManager.hpp"

namespace vb {

class SaveData;

class LevelDoor : public Component {
  public:
    std::string nameNextScenePC;
    std::string nameNextSceneMobile;
    int nextSceneNumber = 1;
    float nextPositionX = 0.0f;
    float nextPositionY = 1.0f;
    bool isPC = true;
    bool isMobile = false;
    Ref<LoadingManager> _loadingManager;

    // The scene's fields first, then the door's own, then what it copies.
    void Describe(Fields& f) final;
    void OnCreate() final;
    void OnContact(const Collision2D& collision) final;

  protected:
    // --- What a door adds, in the order the sequence meets it ---
    virtual void DescribeDoor(Fields&) {}
    // When the door is created, after it has taken the platform and the loading manager.
    virtual void ShowSavedState(const SaveData&) {}
    virtual bool Condition(const SaveData&) const { return true; }
    // Leaves the scene its own way and skips the sequence when true.
    virtual bool LeaveAtOnce(SaveData&) { return false; }
    // Just before the next scene is written into the save.
    virtual void BeforeSave(SaveData&) {}
    // Writes the next scene's progress code and spawn, and saves.
    virtual void SaveNextScene(SaveData& save);
    // After the real-time wait, just before the load.
    virtual void BeforeLoad(SaveData&) {}

    // The next scene's spawn and progress code, written and saved at once.
    void WriteNextScene(SaveData& save) const;
    void LoadScene(const std::string& sceneName) const;

  private:
    Sequence LevelTransition();
};

}  // namespace vb
