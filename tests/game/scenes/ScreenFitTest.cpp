/*
 * Brings each screen of the game to its resting states and checks, for a range of screen sizes,
 * that nothing is cut off and that small upright screens stay usable. A test enters a scene, lets
 * frames pass until it has settled, clicks by object name and then calls ExpectNothingCutOff. That
 * method lays the same state out again for each size, measures each shape and compares it with its
 * clip area or the screen. Text can be measured only after its characters have been noted and the
 * font refreshed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "RunState.h"
#include "TestWorld.h"
#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"
#include "online/GooglePlayGameServiceID.h"
#include "options/EnglishTexts.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/UiFont.h"
#include "platform/render/UiLayout.h"
#include "platform/services/ConfigureServices.h"
#include "platform/services/GameServices.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenTexts.h"
#include "progress/SaveScript.h"
#include "scenes/CourseScene.h"
#include "scenes/RankingScene.h"
#include "scenes/SelectScene.h"
#include "scenes/TitleScene.h"

using namespace engine;

namespace {

// Phones and tablets both ways round, desktop windows, and the smallest and largest screens we support.
const glm::ivec2 kScreens[] = {
    {320, 480},   {480, 320},   {480, 800},   {360, 900},   {1080, 2400}, {2400, 1080},
    {1080, 1920}, {1536, 2048}, {1920, 1080}, {3840, 2160}, {2160, 3840}, {800, 480},
};

// The four screens on a full store, each brought to the states a player sees at rest.
class ScreenFitTest : public ::testing::Test {
  protected:
    ScreenFitTest() : store(KeyValueStore::OpenInMemory()), font(FLICKBALL_FONT_FILE) {
        KeyValueStore::SetCurrent(store.get());
        ResetRunState();
        ConfigureServices(t.world, SignInAnswer::Succeed, false);
        auto& scenes = t.world.scenes();
        scenes.Register("scene_title", BuildTitleScene);
        scenes.Register("scene_select", BuildSelectScene);
        scenes.Register("scene_ranking", BuildRankingScene);
        scenes.Register("scene_01", [](World& world) { BuildCourseScene(world); });
        // Long times, so that every time label shows its widest text.
        for (int n = 1; n < CheckPoint::NUMBER; ++n) {
            // The last checkpoint is left without a record; the course test reaches it by putting
            // the ball on the goal.
            store->SetString(CheckPoint::GOAL_NAME + std::to_string(n), "true");
            store->SetString("CheckPointTime_" + std::to_string(n), "59:58.88");
        }
    }
    ~ScreenFitTest() override {
        ResetRunState();
        KeyValueStore::SetCurrent(nullptr);
    }

    // The scene is loaded at once, and the frames give its animations time to finish; too few
    // would measure panels still on their way in.
    void Enter(const std::string& scene, int frames) {
        t.world.LoadSceneNow(scene);
        t.Frames(frames);
    }
    // The click names its object instead of a position, so it works at whatever screen size the
    // last check left behind. The action is added after BeginFrame and handled by the Frame that
    // follows.
    void Click(const std::string& object) {
        t.world.input().BeginFrame(t.world.time());
        t.world.input().AddAction({UiAction::Kind::Click, object});
        t.world.Frame(TestWorld::kDt);
    }

    // Every shape on every screen size: a shape the canvas clips lies wholly inside its safe area or wholly
    // outside it (waiting to slide in), never across its edge; the safe area and every other shape lie on the
    // screen.
    void ExpectNothingCutOff(const std::string& state) {
        // No frame runs inside this loop, so each size is judged on the same state. The world
        // keeps the last size, 800x480, afterwards.
        for (glm::ivec2 size : kScreens) {
            t.world.screenWidth = size.x;
            t.world.screenHeight = size.y;
            std::vector<UiShape> shapes = LayOutUi(t.world);
            for (const UiShape& shape : shapes) {
                // The font must know each character before it is measured, so all texts are noted
                // first and Refresh runs before the first Describe.
                if (const auto* text = std::get_if<UiText>(&shape)) font.Note(text->text);
            }
            font.Refresh(atlas);
            const ScreenArea screen{glm::vec2(0.0f), glm::vec2(size)};
            std::string where = state + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            EXPECT_TRUE(Inside(Canvas::SafeArea(t.world), screen)) << where;
            size_t shown = 0;
            for (size_t i = 0; i < shapes.size(); ++i) {
                auto [area, clip, name] = Describe(shapes[i]);
                // A shape without a clip area may use the whole screen, beyond the safe area, but
                // must not leave it.
                if (!clip) {
                    EXPECT_TRUE(Inside(area, screen)) << where << ": " << name;
                    continue;
                }
                // Wholly outside its clip area, the shape is not visible and cannot be cut. It is
                // not counted as shown either.
                if (Disjoint(area, *clip)) continue;
                ++shown;
                EXPECT_TRUE(Inside(area, *clip) || CutEdgesHidden(shapes, i, area, *clip))
                    << where << ": '" << name << "' spans " << area.min.x << "," << area.min.y << " .. "
                    << area.max.x << "," << area.max.y;
            }
            // Guards against an empty pass: with every shape out of view, or none laid out, the
            // checks above would find nothing to complain about.
            EXPECT_GT(shown, 0u) << where;
            // 320x480, 480x800 and 360x900 qualify; 480x320 is narrow enough in neither sense,
            // being wider than high.
            if (size.x <= 480 && size.y > size.x) ExpectFingerSized(where);
        }
    }

    // On a phone held upright (screen pixels are CSS pixels here) every button in view takes a fingertip, and
    // no text is too small to read.
    void ExpectFingerSized(const std::string& where) {
        const float scale = Canvas::Scale(t.world);
        const glm::vec2 half = glm::vec2(Canvas::kDesignWidth, Canvas::kDesignHeight) * 0.5f;
        for (GameObject* object : Canvas::DrawOrder(t.world)) {
            const Button* button = object->GetComponent<Button>();
            const glm::vec2 at = Canvas::DesignPosition(object->transform());
            // Positions are measured from the centre of the design area, so half its size is the
            // limit either way. A button whose centre lies beyond it is waiting outside the view
            // and is skipped, as is an inactive one.
            if (!button || !button->isActiveAndEnabled() || glm::any(glm::greaterThan(glm::abs(at), half)))
                continue;
            // The smaller side decides, converted from design units to screen pixels: at a scale
            // of 0.5 a button needs at least 88 units each way.
            EXPECT_GE(std::min(button->size.x, button->size.y) * scale, 44.0f)
                << where << ": " << object->name();
        }
        for (const UiShape& shape : LayOutUi(t.world)) {
            if (const auto* text = std::get_if<UiText>(&shape)) {
                // Text in a laid-out shape is already sized in screen pixels, so no scale is
                // applied here.
                EXPECT_GE(text->size, 10.0f) << where << ": " << text->text;
            }
        }
    }

    std::unique_ptr<KeyValueStore> store;
    TestWorld t;
    UiFont font;
    ImFontAtlas atlas;

  private:
    // The bounds of one shape in screen pixels, the area that clips it, empty if none does, and a
    // name for failure messages, which for text is the text itself.
    struct Described {
        ScreenArea area;
        std::optional<ScreenArea> clip;
        std::string name;
    };
    Described Describe(const UiShape& shape) const {
        if (const auto* rect = std::get_if<UiRect>(&shape))
            return {{rect->min, rect->max}, rect->clip, "box"};
        if (const auto* icon = std::get_if<UiIcon>(&shape))
            return {{icon->centre - icon->size * 0.5f, icon->centre + icon->size * 0.5f}, icon->clip, "icon"};
        // What is neither box nor icon has to be text; std::get throws if it is anything else.
        const auto& text = std::get<UiText>(shape);
        ImFont* face = font.FontFor(text.size);
        glm::vec2 extent(0.0f);
        size_t start = 0;
        // Measures line by line: the widest line gives the width, and each line adds one text size
        // to the height. For "AB\nC" the first pass ends at 2 and the next starts at 3, where no
        // further break is found and the end becomes 4. The <= lets an empty text, or an empty
        // last line, still count as a line.
        while (start <= text.text.size()) {
            size_t end = std::min(text.text.find('\n', start), text.text.size());
            const char* line = text.text.data();
            extent.x =
                std::max(extent.x, face->CalcTextSizeA(text.size, FLT_MAX, 0.0f, line + start, line + end).x);
            extent.y += text.size;
            start = end + 1;
        }
        // The anchor is the vertical middle of the block: two lines of size 20 anchored at y 100
        // span 80 to 120. Left-aligned text starts at the anchor's x, so only the other two
        // alignments shift it.
        glm::vec2 min = text.anchor - glm::vec2(0.0f, extent.y * 0.5f);
        if (text.align == TextAlign::Center) min.x -= extent.x * 0.5f;
        if (text.align == TextAlign::Right) min.x -= extent.x;
        return {{min, min + extent}, text.clip, text.text};
    }
    // A list scrolled under a bar is cut at the safe area's edge only where an opaque box drawn later hides
    // the cut.
    bool CutEdgesHidden(const std::vector<UiShape>& shapes, size_t index, const ScreenArea& area,
                        const ScreenArea& clip) const {
        // The part of the shape that remains visible after clipping.
        ScreenArea seen{glm::max(area.min, clip.min), glm::min(area.max, clip.max)};
        std::vector<ScreenArea> cuts;
        // Each crossed edge gives a strip of no thickness along the visible part. A shape from x
        // 10 to 50 clipped at 20 gives the line x = 20 over its visible height.
        if (area.min.x < clip.min.x) cuts.push_back({seen.min, {seen.min.x, seen.max.y}});
        if (area.max.x > clip.max.x) cuts.push_back({{seen.max.x, seen.min.y}, seen.max});
        if (area.min.y < clip.min.y) cuts.push_back({seen.min, {seen.max.x, seen.min.y}});
        if (area.max.y > clip.max.y) cuts.push_back({{seen.min.x, seen.max.y}, seen.max});
        for (const ScreenArea& cut : cuts) {
            bool hidden = false;
            // Shapes are listed in drawing order, so only those after this one can cover it. A
            // single fully opaque box must cover a whole cut; two boxes with half each do not
            // count, though different cuts may be hidden by different boxes.
            for (size_t j = index + 1; j < shapes.size() && !hidden; ++j) {
                const auto* rect = std::get_if<UiRect>(&shapes[j]);
                hidden = rect && rect->color.a >= 1.0f && Inside(cut, {rect->min, rect->max});
            }
            if (!hidden) return false;
        }
        return true;
    }
    // Half a pixel of rounding either way.
    static bool Inside(const ScreenArea& a, const ScreenArea& b) {
        // A shape reaching 0.4 pixels past the edge still counts as inside; one reaching 0.6 does
        // not.
        return a.min.x >= b.min.x - 0.5f && a.min.y >= b.min.y - 0.5f && a.max.x <= b.max.x + 0.5f &&
               a.max.y <= b.max.y + 0.5f;
    }
    static bool Disjoint(const ScreenArea& a, const ScreenArea& b) {
        // Touching edges count as apart, so a shape parked exactly against the clip area is
        // treated as out of view.
        return a.max.x <= b.min.x || a.min.x >= b.max.x || a.max.y <= b.min.y || a.min.y >= b.max.y;
    }
};

}  // namespace

TEST_F(ScreenFitTest, TitleWithItsBannerItsCardsAndTheServicesScreens) {
    Enter("scene_title", 120);
    ExpectNothingCutOff("title");
    Click("OptionsButton");
    ExpectNothingCutOff("options");
    Click("OptionsCloseButton");
    Click("HelpButton");
    ExpectNothingCutOff("help");
    // The translations are swapped in while the help card is open, so the same card is measured in
    // both languages.
    t.world.Service<ScreenTexts>().replacements = EnglishTexts();
    // Confirms that an English text of the card is really laid out; otherwise the next check could
    // pass on the wrong state.
    bool english = false;
    for (const UiShape& shape : LayOutUi(t.world)) {
        if (const auto* text = std::get_if<UiText>(&shape)) english |= text->text == "HOW TO PLAY";
    }
    ASSERT_TRUE(english) << "the card is open and drawn in English";
    ExpectNothingCutOff("help in English");
    Click("HelpCloseButton");
    Click("OptionsButton");
    ExpectNothingCutOff("options in English");
    Click("OptionsCloseButton");
    // Back to the game's own texts before the services' screens are measured.
    t.world.Service<ScreenTexts>().replacements.clear();
    auto& services = t.world.Service<GameServices>();
    // The ID tables are indexed by checkpoint number, from 1 up to and including the last.
    for (int n = 1; n <= CheckPoint::NUMBER; ++n) {
        services.ReportProgress(std::string(GooglePlayGameServiceID::AchievementID_CheckPoint[n]), 100.0,
                                [](bool) {});
        // 3598880 milliseconds are 59:58.88 (59 * 60 + 58.88 = 3598.88 seconds), the same wide
        // time the fixture stores.
        services.ReportScore(
            3598880, std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime[n]), [](bool) {});
    }
    services.ReportScore(3598880, std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTotalTime),
                         [](bool) {});
    t.Frames(2);
    services.ShowAchievements();
    ExpectNothingCutOff("achievements");
    t.Frames(2);
    services.ShowLeaderboards();
    ExpectNothingCutOff("leaderboards");
}

TEST_F(ScreenFitTest, StageSelectOnceItsPanelsHaveSlidIn) {
    Enter("scene_select", 400);
    ExpectNothingCutOff("stage select");
}

TEST_F(ScreenFitTest, RecordsAtRestAndAskingToDelete) {
    Enter("scene_ranking", 60);
    ExpectNothingCutOff("records");
    Click("DeleteButton");
    // The dialog gets two frames to appear before it is measured.
    t.Frames(2);
    ExpectNothingCutOff("delete dialog");
}

TEST_F(ScreenFitTest, CourseCountingDownRunningAndAtTheGoal) {
    Enter("scene_01", 200);
    ExpectNothingCutOff("countdown");
    t.Frames(300);
    // The first 200 frames leave the countdown on screen and the next 300 must finish it, or "run"
    // would measure the countdown again.
    ASSERT_TRUE(GameScript::isStartCountDownFinish);
    ExpectNothingCutOff("run");
    Click("PauseButton");
    ExpectNothingCutOff("pause");
    // The run has to go on before the ball is moved, because the goal is reached only as the
    // game's frames pass.
    Click("ContinueButton");
    // Put the ball on the goal with every other checkpoint on record.
    GameObject* goal = t.world.Find(CheckPoint::GOAL_NAME + std::to_string(CheckPoint::NUMBER));
    GameObject* ball = t.world.Find("Ball");
    ASSERT_TRUE(goal && ball);
    // Placed slightly above the goal and stopped, the ball settles there instead of rolling on
    // with the speed it had.
    ball->transform().setPosition(goal->transform().position() + glm::vec3(0.0f, 0.6f, 0.0f));
    ball->GetComponent<RigidBody>()->setVelocity(glm::vec3(0.0f));
    t.Frames(300);
    // The log line proves that the goal was reached; without it the last check might measure the
    // ordinary run screen.
    ASSERT_TRUE(t.log->Contains("【Goal】C"));
    ExpectNothingCutOff("goal");
}
