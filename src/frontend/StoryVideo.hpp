#pragma once
// What the opening and the closing story videos share: when the scene is
// made, the Portuguese video plays if Portuguese (the second language of the
// list) is selected and the English one for every other language; a timer of
// game time then calls NextScene, and on PC so does a left click.
//
// The timers are fixed and do not follow the clips' own lengths. Each video
// names its two players and its time; NextScene says where it goes.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace vb {

class StoryVideo : public Component {
  public:
    bool isPC = true;
    bool isMobile = false;

    // The position of Portuguese in the list of available locales.
    static constexpr int kPortugueseLocale = 1;

    void OnCreate() override;
    void OnFrame() override;

    virtual void NextScene() = 0;
    // The player that was started when the scene was made.
    VideoPlayer* PlayingVideo() const { return playing_.Get(); }

  protected:
    virtual VideoPlayer* VideoPT() const = 0;
    virtual VideoPlayer* VideoEN() const = 0;
    virtual float StoryTime() const = 0;

  private:
    Sequence Timer();
    Ref<VideoPlayer> playing_;
};

}  // namespace vb
