#pragma once
// The video player: plays a video clip (VideoClip.hpp) full-screen in its
// RectTransform's rectangle, on a canvas, with the clip's music on its
// `_audioSource`, looping until the clip ends.
//
// Play() starts the clip from its beginning, or goes on after Pause();
// Stop() halts and rewinds it quietly; Skip() is the caller's way out: it
// ends the clip at once as if it had run out. When the clip ends (run out or
// skipped) the music stops, the player shows nothing more, and the
// operations bound in `onEnded` run, then the listeners added in code.
// Time advances in its OnFrame: game time by default, so a stopped game
// clock holds the picture and the music; `realTime` plays on regardless.
// It draws only while playing or paused, and never loads scenes or touches
// the clock: its caller decides what comes after. `shownTexts` lists the
// texts on screen now, as drawn, for the dump.
//   {"type": "VideoPlayer", "clip": "Intro", "_audioSource": ".",
//    "onEnded": [binding, ...]}
#include <functional>
#include <string>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/UIBehaviour.hpp"
#include "platform/video/VideoClip.hpp"

namespace vb {

class VideoPlayer : public UIBehaviour {
  public:
    VideoClip clip;
    Ref<AudioSource> _audioSource;
    bool playOnAwake = false;
    bool realTime = false;
    std::vector<OperationBinding> onEnded;
    // For the dump.
    float time = 0.0f;
    std::vector<std::string> shownTexts;

    void Describe(Fields& f) override {
        f("clip", clip)("_audioSource", _audioSource)("playOnAwake", playOnAwake)(
            "realTime", realTime)("onEnded", onEnded)("time", time)("shownTexts", shownTexts);
        f.Operation("Play", &VideoPlayer::Play);
        f.Operation("Pause", &VideoPlayer::Pause);
        f.Operation("Stop", &VideoPlayer::Stop);
        f.Operation("Skip", &VideoPlayer::Skip);
    }

    void NeededClips(std::vector<std::string>& clips) const override {
        if (clip.data && !clip.data->music.empty()) clips.push_back(clip.data->music);
    }

    void Play();
    void Pause();
    void Stop();
    void Skip();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // A clip on screen takes the pointer from what lies under it.
    bool IsRaycastTarget() const override { return playing_; }
    float Length() const { return clip ? clip.data->length : 0.0f; }
    void AddEndListener(std::function<void()> listener) {
        listeners_.push_back(std::move(listener));
    }

    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void DrawUI(UIDrawContext& ctx) override;

  private:
    void Finish();
    void ShowTexts();
    void HoldMusic(bool hold);

    bool playing_ = false;
    bool paused_ = false;
    bool musicHeld_ = false;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace vb
