/*
 * Checks how the player's options are loaded, saved and applied, using an in-memory store and a
 * test world. The fixture makes its store the current one, so what one GameOptions object saves is
 * what a later Load reads back. The loading tests cover an empty store, a full round trip and
 * texts that cannot be read. The last test follows the values out of the object into the world's
 * services and the static FlickDetector::mode.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "options/GameOptions.h"
#include "platform/audio/Audio.h"
#include "platform/render/WindowMode.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SettingsTable.h"
#include "platform/ui/ScreenTexts.h"

namespace {

// The current store and FlickDetector::mode are shared by the whole process, so the destructor
// puts both back; otherwise a Forgiving mode applied in one test would still hold in the next.
class GameOptionsTest : public ::testing::Test {
  protected:
    GameOptionsTest() : store(engine::KeyValueStore::OpenInMemory()) {
        // Only a raw pointer is handed over; the fixture keeps ownership and clears the pointer
        // before the store is destroyed.
        engine::KeyValueStore::SetCurrent(store.get());
    }
    ~GameOptionsTest() override {
        engine::KeyValueStore::SetCurrent(nullptr);
        FlickDetector::mode = FlickDetector::Mode::Strict;
    }

    std::unique_ptr<engine::KeyValueStore> store;
    TestWorld t;
};

}  // namespace

TEST_F(GameOptionsTest, FreshRecordsGiveTheGamesOwnDefaults) {
    GameOptions options = GameOptions::Load();
    EXPECT_EQ(options.musicVolume, GameOptions::kMaxVolume);
    EXPECT_EQ(options.effectsVolume, GameOptions::kMaxVolume);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_EQ(options.language, GameOptions::Language::Game);
    EXPECT_EQ(options.flickMode, FlickDetector::Mode::Strict);
    EXPECT_FALSE(options.helpSeen);
}

TEST_F(GameOptionsTest, StoredOptionsComeBackAndOutliveErasingTheRecords) {
    GameOptions options;
    options.musicVolume = 3;
    options.effectsVolume = 0;
    options.fullscreen = true;
    options.language = GameOptions::Language::English;
    options.flickMode = FlickDetector::Mode::Forgiving;
    options.helpSeen = true;
    options.Save();
    store->SetString("CheckPointTime_1", "00:05.13");

    // This erases the checkpoint time written just above, which shows that the call did its work
    // while the options stayed.
    ASSERT_TRUE(store->DeleteAll());

    EXPECT_TRUE(store->List().empty()) << "the options are no key-value entries";
    GameOptions loaded = GameOptions::Load();
    EXPECT_EQ(loaded.musicVolume, 3);
    EXPECT_EQ(loaded.effectsVolume, 0);
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_EQ(loaded.language, GameOptions::Language::English);
    EXPECT_EQ(loaded.flickMode, FlickDetector::Mode::Forgiving);
    EXPECT_TRUE(loaded.helpSeen);
}

// Each value that is none of its setting's own is named in one warning; a number out of range is clamped.
TEST_F(GameOptionsTest, UnreadableStoredValuesKeepTheirDefaultsAndAreNamed) {
    engine::SettingsTable table;
    // "loud" and "7x" are no numbers, so the default stays and a warning is due; "7x" must not
    // pass as 7. "-3" is clamped to 0 and "99" to kMaxVolume, both without a warning.
    for (const char* volume : {"loud", "7x", "", "-3", "99"}) {
        SCOPED_TRACE(volume);
        t.log->entries.clear();
        table.Set("music_volume", volume);
        table.Set("language", "klingon");
        table.Set("flick_mode", "sloppy");
        table.Set("fullscreen", "yes");
        GameOptions options = GameOptions::Load();
        const std::string text = volume;
        const bool number = text == "-3" || text == "99";
        // The default and the upper limit are the same volume, so for "99" and "loud" only the log
        // tells clamping from falling back.
        EXPECT_EQ(options.musicVolume, text == "-3" ? 0 : GameOptions::kMaxVolume);
        EXPECT_EQ(options.language, GameOptions::Language::Game);
        EXPECT_EQ(options.flickMode, FlickDetector::Mode::Strict);
        EXPECT_FALSE(options.fullscreen);
        // The comparison below is ordered: the volume's warning comes first, then fullscreen,
        // language and flick mode.
        std::vector<std::string> expected = {
            "cannot read the setting fullscreen ('yes'); it keeps its default",
            "cannot read the setting language ('klingon'); it keeps its default",
            "cannot read the setting flick_mode ('sloppy'); it keeps its default"};
        if (!number) {
            expected.insert(expected.begin(),
                            "cannot read the setting music_volume ('" + text + "'); it keeps its default");
        }
        EXPECT_EQ(t.log->Texts(), expected);
        for (const auto& entry : t.log->entries) EXPECT_EQ(entry.level, engine::LogLevel::Warning);
    }
}

TEST_F(GameOptionsTest, ApplyingSetsVolumesWindowLanguageAndFlickModeAtOnce) {
    GameOptions options;
    options.musicVolume = 5;
    options.effectsVolume = 2;
    options.fullscreen = true;
    options.language = GameOptions::Language::English;
    options.flickMode = FlickDetector::Mode::Forgiving;
    bool windowFull = false;
    // The callback stands in for a real window and must be in place before Apply, which calls it.
    t.world.Service<engine::WindowMode>().apply = [&](bool on) { windowFull = on; };

    options.Apply(t.world);

    // Stored volumes count in tenths: 5 becomes 0.5 and 2 becomes 0.2.
    EXPECT_FLOAT_EQ(t.world.Service<engine::Audio>().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(t.world.Service<engine::Audio>().effectsVolume, 0.2f);
    EXPECT_TRUE(windowFull);
    EXPECT_EQ(FlickDetector::mode, FlickDetector::Mode::Forgiving);
    const auto& texts = t.world.Service<engine::ScreenTexts>();
    EXPECT_EQ(texts.Shown("ログイン成功"), "Signed in");
    // A text without an English replacement is shown as it is.
    EXPECT_EQ(texts.Shown("START"), "START");

    // The service is held by reference, so the same variable shows that a second Apply takes the
    // translations away again.
    options.language = GameOptions::Language::Game;
    options.Apply(t.world);
    EXPECT_EQ(texts.Shown("ログイン成功"), "ログイン成功");
}
