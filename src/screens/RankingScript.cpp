#include "screens/RankingScript.h"

#include <cstdint>
#include <optional>
#include <string>

#include "audio/AudioManager.h"
#include "common/Lookup.h"
#include "common/SceneTransition.h"
#include "course/CheckPoint.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/ui/ConfirmDialog.h"
#include "progress/SaveScript.h"

using engine::FormatNumber;
using lookup::FindRef;
using lookup::LabelOf;

namespace {

// The scene holds rows 1 to 26; the list ends at the first missing row, and never goes past this one.
constexpr int kLastRow = 99;

std::string RowNumber(int row) { return row == CheckPoint::NUMBER ? "GOAL" : FormatNumber(row, "000"); }

}  // namespace

void RankingScript::OnCreate() {
    OnMessage("BackPressed", [this] { BackPressed(); });
    OnMessage("DeletePressed", [this] { DeletePressed(); });
}

void RankingScript::OnStart() {
    engine::World& world = gameObject().world();
    world.Service<engine::ConfirmDialog>().SetButtonTexts("Yes", "No", "Close");
    SaveScript& save = SaveScript::instance();
    for (int n = 1; n <= kLastRow; ++n) {
        auto number = FindRef(world, "Display" + std::to_string(n));
        if (!number) break;
        auto time = FindRef(world, "DisplayData" + std::to_string(n));
        LabelOf(number, "Display" + std::to_string(n)).text = RowNumber(n);
        LabelOf(time, "DisplayData" + std::to_string(n)).text =
            save.IsCheckPoint(n) ? save.GetCheckPointTime(n) : "--------";
        engine::Log::Info("[XX]CheckPoint_" + std::to_string(n - 1));
    }

    displayTotal = FindRef(world, "DisplayTotal");
    // A checkpoint reached without a time, or with one that does not read, leaves the total open.
    std::optional<SegmentTime> total = save.GetTotalTime(CheckPoint::NUMBER);
    LabelOf(displayTotal, "DisplayTotal").text = "TOTAL " + (total ? total->ToString() : "--:--.--");
}

void RankingScript::OnFrame() {
    engine::World& world = gameObject().world();
    // On desktop Escape is no back key, but this screen has nothing else for it to do.
    const bool escape =
        world.platform == engine::RuntimePlatform::Desktop && world.input().GetKeyDown(engine::Key::Escape);
    if (!(transition::BackKeyHeld(world) || escape) || isStageSelect) return;
    isStageSelect = true;
    transition::FadeAndLoad(world, isStageSelect, transition::kBackKeyFade, "scene_title");
}

void RankingScript::BackPressed() {
    if (isStageSelect) return;
    transitionScene();
}

void RankingScript::DeletePressed() {
    engine::World& world = gameObject().world();
    world.Service<engine::ConfirmDialog>().Show("データをすべて削除しても良いですか？", [&world](bool yes) {
        if (!yes) return;
        SaveScript::instance().DeleteAll();
        world.LoadScene("scene_ranking");
    });
}

void RankingScript::transitionScene() {
    isStageSelect = true;
    transition::FadeAndLoad(gameObject().world(), isStageSelect, transition::kBackButtonFade, "scene_title");
}
