#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RunState.h"
#include "TestWorld.h"
#include "platform/services/ConfigureServices.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "scenes/CourseScene.h"
#include "scenes/RankingScene.h"
#include "scenes/SelectScene.h"
#include "scenes/TitleScene.h"

using namespace engine;

namespace {

// Every button of a scene, shown or waiting to be, with what it sends and to whom.
std::vector<std::string> UnansweredButtons(World& world) {
    std::vector<std::string> unanswered;
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (const auto* button = object.GetComponent<Button>()) {
            if (!button->target || !button->target->Answers(button->message))
                unanswered.push_back(object.name() + " -> " + button->message);
        }
        for (Transform* child : object.transform().children()) walk(child->gameObject());
    };
    for (GameObject* root : world.Roots()) walk(*root);
    return unanswered;
}

}  // namespace

// A button and its handler name the same message: a button whose message nobody answers is a dead button.
TEST(ButtonWiring, EveryButtonOfEveryScreenIsAnswered) {
    auto store = KeyValueStore::OpenInMemory();
    KeyValueStore::SetCurrent(store.get());
    ResetRunState();
    TestWorld t;
    ConfigureServices(t.world, SignInAnswer::Succeed, false);
    auto& scenes = t.world.scenes();
    scenes.Register("scene_title", BuildTitleScene);
    scenes.Register("scene_select", BuildSelectScene);
    scenes.Register("scene_ranking", BuildRankingScene);
    scenes.Register("scene_01", [](World& world) { BuildCourseScene(world); });
    for (const char* scene : {"scene_title", "scene_select", "scene_ranking", "scene_01"}) {
        t.world.LoadSceneNow(scene);
        t.Frames(2);
        EXPECT_EQ(UnansweredButtons(t.world), std::vector<std::string>{}) << scene;
    }
    ResetRunState();
    KeyValueStore::SetCurrent(nullptr);
}
