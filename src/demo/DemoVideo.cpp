/*
 * Shows and plays a clip on request, hides its object when Ended is called, and counts endings and
 * skips.
 */
#include "demo/DemoVideo.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(DemoVideo);

void DemoVideo::Watch() {
    if (!_videoPlayer || _videoPlayer->IsPlaying()) return;
    // Ended leaves the object inactive, so it is activated again before Play.
    _videoPlayer->gameObject().SetActive(true);
    _videoPlayer->Play();
}

void DemoVideo::Skip() {
    // Clicks with no clip playing stop here and do not raise `skipped`.
    if (!_videoPlayer || !_videoPlayer->IsPlaying()) return;
    ++skipped;
    _videoPlayer->Skip();
}

void DemoVideo::Ended() {
    ++watched;
    if (_videoPlayer) _videoPlayer->gameObject().SetActive(false);
}

void DemoVideo::OpenWebsite() {
    Application::OpenURL(url);
}

void DemoVideo::OnFrame() {
    if (Input::GetKeyDown(Key::V)) Watch();
    // On PC a click anywhere skips, as the story videos do.
    if (!Application::IsMobile() && Input::GetMouseButtonDown(0)) Skip();
}

}  // namespace vb
