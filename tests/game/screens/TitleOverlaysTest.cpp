/*
 * Checks the options and help panels that open over the title. Buttons are pressed through input
 * frames, and the results are read from the labels, the audio service, the stored options and the
 * log. The title stays loaded beneath an open panel, so the tests also check that presses and
 * Escape go no further than the panel.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "options/GameOptions.h"
#include "options/HelpCard.h"
#include "platform/audio/Audio.h"
#include "platform/ui/TextLabel.h"

namespace {

class TitleOverlays : public ScreensTest {
  protected:
    // Both settings are static and would otherwise carry over into later tests in the same
    // process.
    ~TitleOverlays() override {
        HelpCard::showOnFirstStart = false;
        FlickDetector::mode = FlickDetector::Mode::Strict;
    }
    // False for a panel that does not exist as well as for one that is hidden, itself or through a
    // parent.
    bool Shown(const char* panel) {
        engine::GameObject* object = world().Find(panel);
        return object && object->activeInHierarchy();
    }
    std::string Text(const char* name) { return world().Find(name)->GetComponent<engine::TextLabel>()->text; }
};

}  // namespace

TEST_F(TitleOverlays, OptionsChangeAtOnceAndAreKeptAndTheTitleBelowIsOutOfReach) {
    Enter("scene_title");
    Click("OptionsButton");
    ASSERT_TRUE(Shown("OptionsPanel"));
    Click("MusicDownButton");
    Click("MusicDownButton");
    Click("FlickModeButton");
    EXPECT_EQ(Text("MusicValue"), "80%");
    EXPECT_EQ(Text("FlickModeValue"), "やさしい");
    EXPECT_FLOAT_EQ(world().Service<engine::Audio>().musicVolume, 0.8f);
    EXPECT_EQ(FlickDetector::mode, FlickDetector::Mode::Forgiving);
    // The same volume in three forms: 80% on the label, 0.8 in the audio service and 8 in the
    // options loaded back.
    EXPECT_EQ(GameOptions::Load().musicVolume, 8);

    Click("StartButton");
    EXPECT_TRUE(t.log->Contains("click StartButton: covered by OptionsPanel"));
    FrameWith([](engine::Input& in) { in.SetKey(engine::Key::Escape, true); });
    EXPECT_FALSE(Shown("OptionsPanel"));
    EXPECT_EQ(scene(), "scene_title") << "Escape closed the options and nothing else";
}

TEST_F(TitleOverlays, TheHelpCardOpensByItselfOnlyOnTheFirstStartOfAPlayedRun) {
    Enter("scene_title");
    EXPECT_FALSE(Shown("HelpPanel")) << "scripted and headless runs never see it";

    HelpCard::showOnFirstStart = true;
    // The entry above, with the switch off, must not count as having seen the card, or it would
    // stay hidden here.
    Enter("scene_title");
    EXPECT_TRUE(Shown("HelpPanel"));
    Click("HelpCloseButton");
    EXPECT_FALSE(Shown("HelpPanel"));
    // The switch is still on, so what keeps the card away is that it has been seen, and this holds
    // across a reload of the title.
    Enter("scene_title");
    EXPECT_FALSE(Shown("HelpPanel")) << "once seen, only the help button shows it";
    Click("HelpButton");
    EXPECT_TRUE(Shown("HelpPanel"));
}
