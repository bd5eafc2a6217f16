#pragma once
// A small line on screen while progress is not being saved, saying why in the player's
// language; it goes away once saving works again. A save that was kept aside, or one reached
// through a link, is only news: it shows for `newsSeconds` of real time. Lives on the GameManager, so it crosses scene changes.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class SaveNotice : public Component {
  public:
    Ref<GameObject> _noticePanel;
    Ref<Text> _noticeText;
    float newsSeconds = 8.0f;

    void Describe(Fields& f) override {
        f("_noticePanel", _noticePanel)("_noticeText", _noticeText)("newsSeconds", newsSeconds);
    }
    void OnFrame() override;

    // The locale key of the notice for the save system's present state; empty when none.
    static const char* KeyFor(int problem);

  private:
    void Show(const char* key);

    int seenChanges_ = -1;
    float newsUntil_ = 0.0f;
    bool news_ = false;
};

}  // namespace vb
