#include "scenes/GameScenes.h"

#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"
#include "platform/services/ConfigureServices.h"
#include "scenes/CourseScene.h"
#include "scenes/RankingScene.h"
#include "scenes/SelectScene.h"
#include "scenes/TitleScene.h"

namespace {

engine::SignInAnswer SignInAnswerFor(const std::string& option) {
    if (option == "fail") return engine::SignInAnswer::Fail;
    if (option == "none") return engine::SignInAnswer::NeverAnswer;
    return engine::SignInAnswer::Succeed;
}

void AddRunState(nlohmann::json& snapshot) {
    snapshot["run_state"] = {
        {"START_CHECK_POINT_ID", CheckPoint::START_CHECK_POINT_ID},
        {"PATH_CHECK_POINT_ID", CheckPoint::PATH_CHECK_POINT_ID},
        {"isStartCountDownFinish", GameScript::isStartCountDownFinish},
        {"IsLogin", GooglePlayGameService::IsLogin},
    };
}

}  // namespace

void RegisterGameScenes(engine::AppContext& context) {
    engine::ConfigureServices(context.world, SignInAnswerFor(context.options.signin), context.options.ads == "fail");
    context.snapshotSections.push_back(AddRunState);
    context.world.scenes().Register("scene_title", BuildTitleScene);
    context.world.scenes().Register("scene_select", BuildSelectScene);
    context.world.scenes().Register("scene_ranking", BuildRankingScene);
    context.world.scenes().Register("scene_01", [](engine::World& world) { BuildCourseScene(world); });
}
