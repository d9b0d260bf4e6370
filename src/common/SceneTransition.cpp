/*
 * Holds the steps from which screens build a change of scene. FadeAndLoad does it all in one call;
 * a prepared change starts with LoadHeld, polls ReportLoad until it returns true, and then has to
 * release the activation itself.
 */
#include "common/SceneTransition.h"

#include <glm/vec4.hpp>

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/fade/ScreenFade.h"
#include "platform/ui/Ui.h"

namespace transition {

bool BackKeyHeld(engine::World& world) {
    const engine::Input& input = world.input();
    // A press of B decides the answer alone, and Escape is not looked at in that frame. A world
    // without a Ui service counts as having nothing open.
    if (input.GetPadButtonDown(engine::PadButton::B)) {
        // What is open above the screen takes B for itself.
        auto* ui = world.FindService<engine::Ui>();
        return !input.pointerCaptured() && !(ui && ui->modalOpen());
    }
    return world.platform == engine::RuntimePlatform::Android && input.GetKey(engine::Key::Escape);
}

void FadeToBlack(engine::World& world, FadeTiming timing, std::function<void()> done) {
    world.Service<engine::ScreenFade>().FadeTo(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), timing.duration,
                                               timing.delay, std::move(done));
}

// `busy` is only cleared here, so setting it is up to the caller. It and `world` are captured by
// reference and must live until the fade calls back, while `scene` is copied. Without an
// AudioManager, Instance throws before the fade begins.
void FadeAndLoad(engine::World& world, bool& busy, FadeTiming timing, const std::string& scene) {
    AudioManager::Instance().StopBGM(kMusicFade);
    FadeToBlack(world, timing, [&world, &busy, scene] {
        world.LoadScene(scene);
        busy = false;
    });
}

std::shared_ptr<engine::AsyncLoad> LoadHeld(engine::World& world, const std::string& scene) {
    auto load = world.LoadSceneAsync(scene);
    // The scene stays held until the caller sets this back to true.
    load->allowSceneActivation = false;
    return load;
}

bool ReportLoad(const engine::AsyncLoad& load) {
    const float progress = load.progress();
    if (progress < 0.9f) {
        engine::Log::Info(engine::FormatGeneral(progress));
        engine::Log::Info(engine::FormatNumber(progress * 100.0f, "0") + "%");
        return false;
    }
    engine::Log::Info("100%");
    engine::Log::Info("Scene Loaded");
    return true;
}

}  // namespace transition
