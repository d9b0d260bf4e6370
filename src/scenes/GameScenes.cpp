/*
 * Wires the game into the engine's application context. RegisterGameScenes sets up the services,
 * applies the stored options, adds the hooks for snapshots, autoplay and replay, and hands over a
 * builder function for each scene name. No scene is built here: the builders and hooks are stored
 * in the context and called later, so what they capture has to outlive this call.
 */
#include "scenes/GameScenes.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "common/GameLayers.h"
#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"
#include "online/GooglePlayGameServiceID.h"
#include "online/ServicesConnection.h"
#include "options/GameOptions.h"
#include "options/HelpCard.h"
#include "pilot/Autopilot.h"
#include "pilot/RunSummary.h"
#include "platform/services/AdClient.h"
#include "platform/services/ConfigureServices.h"
#include "platform/services/GameServices.h"
#include "scenes/CourseReplay.h"
#include "scenes/CourseScene.h"
#include "scenes/RankingScene.h"
#include "scenes/SelectScene.h"
#include "scenes/TitleScene.h"

namespace {

// Text other than "fail" or "none", a misspelling included, counts as a sign-in that succeeds.
engine::SignInAnswer SignInAnswerFor(const std::string& option) {
    if (option == "fail") return engine::SignInAnswer::Fail;
    if (option == "none") return engine::SignInAnswer::NeverAnswer;
    return engine::SignInAnswer::Succeed;
}

// Reads static members only, so the section can be written whatever scene is loaded, or before
// there is one.
void AddRunState(nlohmann::json& snapshot) {
    snapshot["run_state"] = {
        {"START_CHECK_POINT_ID", CheckPoint::START_CHECK_POINT_ID},
        {"PATH_CHECK_POINT_ID", CheckPoint::PATH_CHECK_POINT_ID},
        {"isStartCountDownFinish", GameScript::isStartCountDownFinish},
        {"IsLogin", GooglePlayGameService::IsLogin},
    };
}

// The kept audio manager's music and effects; none before a scene has brought one.
void AddAudio(const engine::World& world, nlohmann::json& snapshot) {
    // Looked up again for each snapshot, because the manager arrives with a scene and does not
    // exist when the hook is registered.
    AudioManager* manager = world.FindObjectOfType<AudioManager>();
    // The section keeps its "bgm" and "se" keys without a manager, so a reader need not test for
    // them.
    snapshot["audio"] =
        manager ? manager->Describe() : nlohmann::json{{"bgm", nullptr}, {"se", nlohmann::json::array()}};
}

// The pilot plays; at the end its summary goes to stdout. Headless, the run ends on the records screen.
void AddAutopilot(engine::AppContext& context) {
    // Shared between the input feeder and the exit hook: the feeder drives it and the hook asks it
    // for the number of falls.
    auto pilot =
        std::make_shared<Autopilot>(context.world, context.options.headless, context.options.autoplayTouch);
    const auto& dataDir = context.options.dataDir;
    auto summary = std::make_shared<RunSummary>(
        dataDir ? "kept in " + *dataDir
                : "a throw-away store, gone with the run; your own records are untouched");
    // The summary listens as a log sink from here on, so lines logged earlier are not in its
    // report.
    engine::Log::AddSink(summary);
    context.inputFeeders.push_back([pilot](engine::World&) { pilot->Feed(); });
    engine::World& world = context.world;
    // `world` is itself a reference, so capturing it by reference reaches context.world and stays
    // valid after this function returns. The report is printed before the sink is removed.
    context.exitHooks.push_back([pilot, summary, &world] {
        std::cout << summary->Report(world.frameCount(), world.time(), pilot->falls()) << std::flush;
        engine::Log::RemoveSink(summary);
    });
}

}  // namespace

void RegisterGameScenes(engine::AppContext& context) {
    engine::ConfigureServices(context.world, SignInAnswerFor(context.options.signin),
                              context.options.ads == "fail");
    ConnectGameServices(context.world, context.options.services);
    context.world.Service<engine::AdClient>().houseAd = {"flickball", "指先ひとつでゴールまで転がそう！"};
    gamelayers::Register(context.world);
    GameOptions::Load().Apply(context.world);
    // Checkpoints count from 1 and index the ID table directly: n = 3 pairs entry 3 with
    // "CheckPoint 3". The table therefore needs at least NUMBER + 1 entries.
    for (int n = 1; n <= CheckPoint::NUMBER; ++n) {
        context.world.Service<engine::GameServices>().achievementTitles.emplace_back(
            std::string(GooglePlayGameServiceID::AchievementID_CheckPoint[static_cast<size_t>(n)]),
            "CheckPoint " + std::to_string(n));
    }
    // A player at the window sees the controls card once; scripted, piloted, headless and bounded runs (tools
    // and tests) never do.
    const engine::Options& o = context.options;
    HelpCard::showOnFirstStart = !o.headless && !o.autoplay && !o.inputFile && !o.frames && !o.seconds &&
                                 !o.until && !o.screenshotFile;
    context.snapshotSections.push_back(AddRunState);
    engine::World& world = context.world;
    context.snapshotSections.push_back([&world](nlohmann::json& snapshot) { AddAudio(world, snapshot); });
    if (context.options.autoplay) AddAutopilot(context);
    // Digests the layout file at once, replay or not; an unreadable file gives an empty digest and
    // does not stop the start.
    AddCourseReplay(context);
    context.world.scenes().Register("scene_title", BuildTitleScene);
    context.world.scenes().setFirst("scene_title");
    context.world.scenes().Register("scene_select", BuildSelectScene);
    context.world.scenes().Register("scene_ranking", BuildRankingScene);
    // The lambda picks the overload that loads the default layout, so the file is read at each
    // build and a bad one throws then, not here. The name must match hooks.scene in
    // AddCourseReplay.
    context.world.scenes().Register("scene_01", [](engine::World& world) { BuildCourseScene(world); });
}
