#include <gtest/gtest.h>

#include <cstdlib>

#include "TestWorld.h"
#include "platform/audio/Audio.h"

using namespace engine;

// No real sound card is touched: the driver asked for does not exist, so the device must fall back by itself.
TEST(AudioDevice, FallsBackToTheDummyDriverAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "flickball-no-such-driver", 1);
    TestWorld t;
    Audio& audio = t.world.Service<Audio>();
    audio.OpenDevice();
    audio.OpenDevice();
    EXPECT_TRUE(audio.deviceOpen());
    int said = 0;
    for (const auto& text : t.log->Texts()) said += text.find("SDL's dummy driver") != std::string::npos;
    EXPECT_EQ(said, 1);
    t.Frames(3);
    unsetenv("SDL_AUDIODRIVER");
}
