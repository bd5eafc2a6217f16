/*
 * Exercises the SDL sound device directly by voice number, with no audio sources or world around
 * it. An environment guard chooses SDL's audio driver before a device is opened: the dummy one to
 * test channels and pauses, an unknown one to make opening fail and bring out the silent fallback.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "StrictLog.hpp"
#include "TestWorld.hpp"
#include "backend/sdl/SdlSound.hpp"
#include "platform/Log.hpp"

namespace vb::test {
namespace {

// Sets an environment variable for the life of the guard.
class ScopedEnv {
  public:
    // Keeps the name as a bare pointer, so it must outlive the guard, as a literal does. The old
    // value is copied, since setenv may invalidate what getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    // Empty when the variable was not set at all, which is not the same as set to an empty text;
    // the destructor then unsets it.
    std::optional<std::string> old_;
};

class SdlSoundTest : public ::testing::Test {
  protected:
    SdlSoundTest() : assets_(std::filesystem::path(__FILE__).parent_path() / "data") {}
    ScopedAssetRoot assets_;
};

// The SDL "dummy" driver mixes into nothing, but the channels behave as on a
// real sound card.
TEST_F(SdlSoundTest, OneChannelPerVoiceWithPausesOfItsOwnAndOfTheWholeDevice) {
    // Set before Open, which needs the driver's name, and declared before the device so that the
    // device closes first.
    const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto device = SdlSoundDevice::Open(error);
    ASSERT_TRUE(device) << error;
    const auto hum = SoundBank::Get("hum");

    device->Play(1, hum, 0.5f, true);
    device->Play(1, SoundBank::Get("tone"), 0.5f, false);  // cuts the hum
    EXPECT_EQ(device->ChannelsBusy(), 1);
    device->Play(2, hum, 1.0f, true);
    EXPECT_EQ(device->ChannelsBusy(), 2);
    EXPECT_TRUE(device->Sounding(1));
    EXPECT_TRUE(device->Sounding(2));

    device->Pause(1);
    EXPECT_FALSE(device->Sounding(1));
    device->SetPaused(true);
    EXPECT_FALSE(device->Sounding(2));
    device->SetPaused(false);
    EXPECT_TRUE(device->Sounding(2));
    EXPECT_FALSE(device->Sounding(1)) << "a voice paused on its own stays paused";
    device->Resume(1);
    EXPECT_TRUE(device->Sounding(1));

    device->Stop(2);
    EXPECT_FALSE(device->Sounding(2));
    // The one left is voice 1. Its tone does not loop, so the count relies on getting here before
    // the clip has run out.
    EXPECT_EQ(device->ChannelsBusy(), 1);
    device->Release(1);
    EXPECT_EQ(device->ChannelsBusy(), 0);

    // More voices than the first channels: the mixer grows.
    for (VoiceId v = 10; v < 50; ++v) device->Play(v, hum, 0.1f, true);
    // Voices 10 to 49 make 40, all looping, so none can end before the count.
    EXPECT_EQ(device->ChannelsBusy(), 40);
}

TEST_F(SdlSoundTest, WithNoAudioDeviceTheGamePlaysOnSilentlyAfterOneWarning) {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::unique_ptr<SoundDevice> device;
    {
        const test::CapturedLog log;
        device = MakeSdlSoundDevice();
        EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    }
    // A null pointer would fail here too: the cast gives null for it as well as for another type.
    EXPECT_NE(dynamic_cast<SilentSoundDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace vb::test
