#pragma once
// The settings switch for the post-processing effects (togglePost and
// postEnabled). The menu and the level put postEnabled on their camera.
#include "frontend/SettingSwitch.hpp"
#include "platform/Fields.hpp"
#include "services/SaveData.hpp"

namespace vb {

class TogglePostController : public SettingSwitch {
  public:
    Ref<Toggle> togglePost;

    void Describe(Fields& f) override {
        f("togglePost", togglePost);
        f.Operation("EnablePostProcessing", &TogglePostController::EnablePostProcessing);
    }
    void EnablePostProcessing(bool on) { Apply(on); }

  protected:
    Toggle* Switch() const override { return togglePost.Get(); }
    bool SaveData::*ShownFlag() const override { return &SaveData::togglePost; }
    bool SaveData::*SettingFlag() const override { return &SaveData::postEnabled; }
};

}  // namespace vb
