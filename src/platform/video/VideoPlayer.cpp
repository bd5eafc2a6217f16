/*
 * Treats a clip as a function of one clock: OnFrame advances `time`, and the card, its fade and
 * its items' places are worked out from that number, so no card state is carried between frames.
 * ShowTexts looks up the current card's texts beforehand and DrawUI takes them back by position,
 * so both must walk the items in the same order. `playing_` also vouches for the clip: Play
 * refuses an empty one, and the later steps read `clip.data` without checking again. Running out
 * and skipping both end in Finish.
 */
#include "platform/video/VideoPlayer.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/render/LookDrawing.hpp"

namespace vb {

VB_COMPONENT(VideoPlayer);

namespace {

// The end is exclusive, so with cards 0 to 3 and 3 to 6, second 3 belongs to the later one. Where
// cards overlap the first in the list wins; a gap between cards gives null.
const VideoCard* CardAt(const VideoClipData& clip, float t) {
    for (const VideoCard& c : clip.cards)
        if (t >= c.start && t < c.end) return &c;
    return nullptr;
}

// How much of the card shows: fading in from black, then out to it.
float CardAlpha(const VideoCard& c, float t) {
    if (c.fade <= 0) return 1.0f;
    // The nearer edge decides. For a card from 0 to 3 with a fade of 0.4, second 0.1 gives 0.25
    // and second 2.8 gives 0.5. A fade longer than half the card never reaches full brightness.
    return Mathf::Clamp01(std::min((t - c.start) / c.fade, (c.end - t) / c.fade));
}

// Darkens the colour and keeps its alpha, so a fading item turns black instead of letting what
// lies behind it through.
Color Faded(Color c, float alpha) {
    return {c.r * alpha, c.g * alpha, c.b * alpha, c.a};
}

}  // namespace

void VideoPlayer::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    // Resuming keeps `time` and the place in the music; a call while already playing falls through
    // and starts again from zero.
    if (IsPaused()) {
        paused_ = false;
        HoldMusic(false);
        return;
    }
    playing_ = true;
    paused_ = false;
    time = 0.0f;
    if (_audioSource && !clip.data->music.empty()) {
        _audioSource->clip = AudioClip(clip.data->music);
        _audioSource->loop = true;  // under the whole clip, however short the tune
        _audioSource->Play();
    }
    musicHeld_ = false;
    // Filled here as well as in OnFrame, so a draw that comes before the next frame step already
    // has its texts.
    ShowTexts();
}

void VideoPlayer::Pause() {
    if (!IsPlaying()) return;
    paused_ = true;
    HoldMusic(true);
}

void VideoPlayer::Stop() {
    // Only a running clip stops the source, so stopping an idle player leaves alone whatever else
    // the source may be playing.
    if (playing_ && _audioSource) _audioSource->Stop();
    playing_ = paused_ = musicHeld_ = false;
    time = 0.0f;
    shownTexts.clear();
}

void VideoPlayer::Skip() {
    if (playing_) Finish();
}

// Stop comes first because it zeroes `time` and clears `playing_`; a handler may then call Play
// without being undone. The handlers run from copies, since one that adds a listener would
// otherwise change the list being walked.
void VideoPlayer::Finish() {
    Stop();
    time = Length();
    const std::vector<OperationBinding> bindings = onEnded;
    const auto listeners = listeners_;
    for (const OperationBinding& b : bindings) b.Invoke();
    for (const auto& l : listeners) l();
}

// Acts only on a change, which lets OnFrame call it every frame.
void VideoPlayer::HoldMusic(bool hold) {
    if (!_audioSource || hold == musicHeld_) return;
    musicHeld_ = hold;
    if (hold)
        _audioSource->Pause();
    else
        _audioSource->UnPause();
}

void VideoPlayer::OnActivated() {
    if (playOnAwake && !playing_) Play();
}

void VideoPlayer::OnDeactivated() {
    Stop();
}

void VideoPlayer::OnFrame() {
    if (!playing_) return;
    if (paused_) {
        ShowTexts();  // a language change shows on a held picture too
        return;
    }
    const float dt = realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A stopped game clock holds the music with the picture.
    HoldMusic(!realTime && Time::TimeScale() == 0.0f);
    time += dt;
    if (time >= Length()) {
        Finish();
        return;
    }
    ShowTexts();
}

void VideoPlayer::ShowTexts() {
    shownTexts.clear();
    const VideoCard* card = playing_ ? CardAt(*clip.data, time) : nullptr;
    if (!card) return;
    Localization& l10n = gameObject().engine().GetSystem<Localization>();
    for (const VideoItem& item : card->items)
        if (!item.key.empty())
            shownTexts.push_back(clip.data->locale.empty()
                                     ? l10n.GetString(item.key)
                                     : l10n.GetStringIn(clip.data->locale, item.key));
}

void VideoPlayer::DrawUI(UIDrawContext& ctx) {
    if (!playing_) return;
    const VideoClipData& data = *clip.data;
    ctx.painter.Quad(ctx.toScreen.Corners(ctx.rect), Color::Black());
    const VideoCard* card = CardAt(data, time);
    if (!card) return;
    const float alpha = CardAlpha(*card, time);
    // The clip's frame fits the rectangle, centred; what is left stays black.
    const float k = std::min(ctx.rect.Width() / data.frame.x, ctx.rect.Height() / data.frame.y);
    // A 1920 x 1200 rectangle with a 1280 x 720 frame gives k = min(1.5, 1.67) = 1.5: a 1920 x
    // 1080 picture with 60 units of black above and below.
    const Affine2D toScreen =
        ctx.toScreen * Affine2D::Translate(ctx.rect.Center()) * Affine2D::Scale({k, k});
    const Rect frame = Rect::FromCenter({}, data.frame);
    ctx.painter.Quad(toScreen.Corners(frame), Faded(card->background, alpha));
    // CardAt returned this card, so start <= time < end: the divisor is above zero and the result
    // stays below 1.
    const float along = (time - card->start) / (card->end - card->start);
    std::size_t text = 0;
    for (const VideoItem& item : card->items) {
        const float t = VideoEase(item.easing, along);
        const Vec2 at = Vec2::Lerp(item.from, item.to, t);
        const Color color = Faded(Color::Lerp(item.color, item.toColor, t), alpha);
        if (!item.key.empty()) {
            TextStyle style;
            style.pixelSize = item.fontSize * ctx.textScale * toScreen.ScaleY();
            style.bold = item.bold;
            style.color = color;
            if (text < shownTexts.size() && style.pixelSize >= 2.0f)
                ctx.painter.Text(shownTexts[text], toScreen.Bounds(Rect::FromCenter(at, item.box)),
                                 style);
            // Counts a text even when it was too small to draw, keeping the index in step with
            // `shownTexts`.
            ++text;
            continue;
        }
        const Vec2 size = Vec2::Lerp(item.size, item.toSize, t);
        // Maps a unit square centred on the origin to the item's place, turn and size; the shapes
        // below are given in those units.
        const Affine2D place =
            toScreen * Affine2D::TRS(at, Mathf::Lerp(item.rotation, item.toRotation, t), size);
        if (!item.sprite.empty()) {
            const SpriteLook* look = ctx.sprites.Find(item.sprite);
            if (!look) look = &SpriteLibrary::Missing();
            const Vec2 lookSize = look->bounds.Size();
            // The look is centred on the origin and shrunk to 1 x 1 before `place` stretches it;
            // an empty look would divide by zero.
            if (lookSize.x > 0 && lookSize.y > 0)
                DrawLook(ctx.painter, *look,
                         place * Affine2D::Scale({1.0f / lookSize.x, 1.0f / lookSize.y}) *
                             Affine2D::Translate(-look->bounds.Center()),
                         color);
        } else if (item.shape == "rect") {
            ctx.painter.Quad(place.Corners(Rect::FromCenter({}, {1, 1})), color);
        } else if (item.shape == "triangle") {
            ctx.painter.Triangle(place.Apply({-0.5f, -0.5f}), place.Apply({0.5f, -0.5f}),
                                 place.Apply({0, 0.5f}), color);
        } else {
            // Any other shape name lands here: a 40-sided outline, an ellipse when the item's
            // width and height differ.
            std::array<Vec2, 40> outline;
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const float a = 2.0f * kPi * static_cast<float>(i) / outline.size();
                outline[i] = place.Apply({0.5f * std::cos(a), 0.5f * std::sin(a)});
            }
            ctx.painter.Fan(outline, place.Apply({}), color);
        }
    }
}

}  // namespace vb
