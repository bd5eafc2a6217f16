/*
 * Plays clips through SDL2_mixer by tying voice ids to mixer channels. Play turns the clip into a
 * chunk in the device's format, reuses the voice's channel or takes one, sets its volume and
 * starts it; the other calls look the channel up and do nothing where the voice has none. Two
 * tables hold the tie, channels_ by channel number and channelOf_ by voice, and they must change
 * together. A pause of the whole device is kept apart from each voice's own pause, so that lifting
 * one leaves the other in force.
 */
#include "backend/sdl/SdlSound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.hpp"

namespace vb {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

int MixerVolume(float volume) {
    // The clamp also keeps negative values from Mix_Volume, which takes -1 as a query and changes
    // nothing. With a MIX_MAX_VOLUME of 128, 0.5 gives 64 and 1.5 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlSoundDevice> SdlSoundDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(Pcm::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other settings than those asked for. The real ones are read back
    // because ChunkFor must convert to exactly these.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kFirstChannels);
    return std::unique_ptr<SdlSoundDevice>(new SdlSoundDevice(frequency, format, channels));
}

SdlSoundDevice::SdlSoundDevice(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency),
      format_(format),
      outputChannels_(channels),
      channels_(kFirstChannels) {}

SdlSoundDevice::~SdlSoundDevice() {
    // The order matters: channels stop before their chunks are freed, and chunks are freed before
    // the mixer closes. Mix_FreeChunk leaves the sample bytes alone, as Converted owns them.
    Mix_HaltChannel(-1);
    for (auto& [_, c] : converted_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSoundDevice::ChunkFor(const std::shared_ptr<const SoundData>& clip) {
    if (!clip || clip->pcm.samples.empty()) return nullptr;
    // The address is a sound key only because each entry holds its clip: a freed clip's address
    // could come back as another clip's.
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second.chunk;

    const std::vector<float>& samples = clip->pcm.samples;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->pcm.sampleRate, format_,
                          static_cast<Uint8>(outputChannels_), frequency_) < 0) {
        Log::Warning(std::string("sound: cannot convert \"") + clip->name +
                     "\": " + SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.data = clip;
    const std::size_t bytes = samples.size() * sizeof(float);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate stage: 1000
    // samples are 4000 bytes, and a len_mult of 2 makes that 8000.
    c.bytes.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.bytes.data(), samples.data(), bytes);
    if (cvt.needed) {
        cvt.buf = c.bytes.data();
        SDL_ConvertAudio(&cvt);
        c.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    // The chunk points into c.bytes without copying. Moving the vector into the map keeps its
    // storage, but resizing it after this line would leave the chunk dangling.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) return nullptr;
    return converted_.emplace(clip.get(), std::move(c)).first->second.chunk;
}

int SdlSoundDevice::ChannelOf(VoiceId voice) const {
    const auto it = channelOf_.find(voice);
    return it == channelOf_.end() ? -1 : it->second;
}

// Returns a channel no voice is tied to, trying the cheapest source first: an unowned one, a
// finished one, a larger set, then the oldest sound. The caller must enter the new owner in both
// tables.
int SdlSoundDevice::TakeChannel() {
    const int count = static_cast<int>(channels_.size());
    for (int ch = 0; ch < count; ++ch)
        if (channels_[ch].owner == 0) return ch;
    // A channel whose sound has run out goes to the new voice.
    for (int ch = 0; ch < count; ++ch) {
        // Mix_Playing also counts a paused channel as playing, so a paused voice keeps its place
        // here, while a stopped one may lose it.
        if (!Mix_Playing(ch)) {
            channelOf_.erase(channels_[ch].owner);
            channels_[ch] = {};
            return ch;
        }
    }
    // The set doubles from 32 to 64, 128 and 256. The first new channel's number equals the old
    // count.
    if (count < kMostChannels) {
        Mix_AllocateChannels(count * 2);
        channels_.resize(static_cast<std::size_t>(count) * 2);
        return count;
    }
    // Every channel busy: the sound that started longest ago makes room.
    const auto oldest =
        std::min_element(channels_.begin(), channels_.end(),
                         [](const Channel& a, const Channel& b) { return a.started < b.started; });
    // `started` holds a running count of plays, not a time, so the smallest is the earliest Play.
    const int ch = static_cast<int>(oldest - channels_.begin());
    Mix_HaltChannel(ch);
    channelOf_.erase(oldest->owner);
    *oldest = {};
    return ch;
}

void SdlSoundDevice::Play(VoiceId voice, const std::shared_ptr<const SoundData>& clip, float volume,
                          bool loop) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);  // one clip per source: the new one cuts the old
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    if (ch < 0) ch = TakeChannel();
    channels_[ch] = {voice, false, ++plays_};
    channelOf_[voice] = ch;
    // A channel keeps its last volume, perhaps another voice's, so it is set before the sound
    // starts.
    Mix_Volume(ch, MixerVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        if (!warned_) Log::Warning(std::string("sound: cannot play: ") + Mix_GetError());
        warned_ = true;
        return;
    }
    // SetPaused halted only the channels playing at that moment; a sound begun during the pause
    // must be held here.
    if (paused_) Mix_Pause(ch);
}

// The voice stays tied to its channel, ready for its next Play, until TakeChannel hands the silent
// channel to another voice.
void SdlSoundDevice::Stop(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channels_[ch].paused = false;
    }
}

void SdlSoundDevice::Pause(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        channels_[ch].paused = true;
        Mix_Pause(ch);
    }
}

void SdlSoundDevice::Resume(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        channels_[ch].paused = false;
        // During a device pause only the flag changes; SetPaused(false) then starts the channel.
        if (!paused_) Mix_Resume(ch);
    }
}

void SdlSoundDevice::SetVolume(VoiceId voice, float volume) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

void SdlSoundDevice::Release(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channels_[ch] = {};
    }
    channelOf_.erase(voice);
}

void SdlSoundDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].owner != 0 && !channels_[ch].paused) Mix_Resume(static_cast<int>(ch));
}

bool SdlSoundDevice::Sounding(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

int SdlSoundDevice::ChannelsBusy() const {
    return Mix_Playing(-1);
}

std::unique_ptr<SoundDevice> MakeSdlSoundDevice() {
    std::string error;
    if (auto device = SdlSoundDevice::Open(error)) return device;
    Log::Warning("no audio device (" + error + "): the game plays without sound");
    return std::make_unique<SilentSoundDevice>();
}

}  // namespace vb
