/*
 * Once a frame, compares the save system's change counter with the last one seen and turns a new
 * status into a locale key, which shows or hides the panel.
 */
#include "services/SaveNotice.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(SaveNotice);

const char* SaveNotice::KeyFor(int problem) {
    switch (static_cast<SaveSystem::Problem>(problem)) {
        case SaveSystem::Problem::CannotWrite:
            return "save.notSavingWrite";
        case SaveSystem::Problem::CannotRead:
            return "save.notSavingRead";
        case SaveSystem::Problem::InUse:
            return "save.notSavingInUse";
        case SaveSystem::Problem::KeptAside:
            return "save.keptAside";
        case SaveSystem::Problem::Linked:
            return "save.linked";
        case SaveSystem::Problem::None:
            break;
    }
    // None and values outside the enum end here; Show takes the empty key as hide.
    return "";
}

void SaveNotice::OnFrame() {
    const SaveSystem::SaveStatus& status = SaveSystem::Status();
    // The count starts at 0 and seenChanges_ at -1, so the first frame also picks up a problem
    // reported earlier.
    if (status.changes != seenChanges_) {
        seenChanges_ = status.changes;
        news_ = status.problem == SaveSystem::Problem::KeptAside ||
                status.problem == SaveSystem::Problem::Linked;
        // With 8 seconds, news seen at 20 goes at the first frame from 28 on; other problems stay
        // until the status changes.
        if (news_) newsUntil_ = Time::RealTime() + newsSeconds;
        Show(KeyFor(static_cast<int>(status.problem)));
    }
    if (news_ && Time::RealTime() >= newsUntil_) {
        news_ = false;
        Show("");
    }
}

void SaveNotice::Show(const char* key) {
    const bool shown = *key != '\0';
    // The label follows the player's language by its key.
    if (Text* text = _noticeText.Get(); text && shown) text->SetLocalisationKey(key);
    vb::Show(_noticePanel, shown);
}

}  // namespace vb
