#pragma once
// Demo: a video clip with a skip. V or the Play video button shows the
// player and starts the clip; its Skip button (or a left click on PC) ends
// it early; the clip's end hides the player again. The Website button opens
// `url` with the system's handler.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace vb {

class DemoVideo : public Component {
  public:
    Ref<VideoPlayer> _videoPlayer;
    std::string url = "https://example.com";
    int watched = 0;
    int skipped = 0;

    void Describe(Fields& f) override {
        f("_videoPlayer", _videoPlayer)("url", url)("watched", watched)("skipped", skipped);
        f.Operation("Watch", &DemoVideo::Watch);
        f.Operation("Skip", &DemoVideo::Skip);
        f.Operation("Ended", &DemoVideo::Ended);
        f.Operation("OpenWebsite", &DemoVideo::OpenWebsite);
    }

    void Watch();
    void Skip();
    void Ended();
    void OpenWebsite();
    void OnFrame() override;
};

}  // namespace vb
