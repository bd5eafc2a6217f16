#pragma once
// The sound device of the window build: SDL2_mixer, one mixer channel per
// sounding source. Clips are converted once to the device's format and kept;
// a looping clip loops on its channel with no gap.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundDevice.hpp"

struct Mix_Chunk;

namespace vb {

class SdlSoundDevice final : public SoundDevice {
  public:
    // Opens the default audio device; null (and `error` says why) when none
    // can be had.
    static std::unique_ptr<SdlSoundDevice> Open(std::string& error);
    ~SdlSoundDevice() override;

    void Play(VoiceId voice, const std::shared_ptr<const SoundData>& clip, float volume,
              bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Release(VoiceId voice) override;
    void SetPaused(bool paused) override;

    // The voice's channel is sounding (playing and not paused).
    bool Sounding(VoiceId voice) const;
    // Mixer channels that are playing or paused.
    int ChannelsBusy() const;

  private:
    struct Converted {
        std::shared_ptr<const SoundData> data;  // keeps the key alive
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId owner = 0;
        bool paused = false;  // paused on its own, not by SetPaused
        std::uint64_t started = 0;
    };

    SdlSoundDevice(int frequency, std::uint16_t format, int channels);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const SoundData>& clip);
    int ChannelOf(VoiceId voice) const;
    int TakeChannel();

    int frequency_;
    std::uint16_t format_;
    int outputChannels_;
    std::map<const SoundData*, Converted> converted_;
    std::vector<Channel> channels_;
    std::map<VoiceId, int> channelOf_;
    std::uint64_t plays_ = 0;
    bool paused_ = false;
    bool warned_ = false;
};

// The device for a window build. If no audio device can be opened it logs
// one warning and hands back a silent device, and the game goes on mute.
std::unique_ptr<SoundDevice> MakeSdlSoundDevice();

}  // namespace vb
