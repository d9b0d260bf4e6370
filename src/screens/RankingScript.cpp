#include "screens/RankingScript.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "course/CheckPoint.h"
#include "course/CourseLabels.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/ui/ConfirmDialog.h"
#include "progress/ParseDecimal.h"
#include "progress/SaveScript.h"
#include "screens/Required.h"
#include "screens/SceneTransition.h"

using engine::FormatNumber;
using screens::FindRef;
using screens::LabelOf;

namespace {

// The scene holds rows 1 to 26; the list ends at the first missing row, and never goes past this one.
constexpr int kLastRow = 99;

struct SegmentTime {
    int32_t minutes;
    int32_t seconds;
    int32_t hundredths;
};

// MM:SS.HH as three numbers; nothing for a text without its separators or with a part that is no number.
std::optional<SegmentTime> ParseTime(const std::string& time) {
    try {
        std::vector<std::string> parts = courselabels::SplitTime(time);
        return SegmentTime{ParseInt32(parts[0]), ParseInt32(parts[1]), ParseInt32(parts[2])};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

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
    bool allReached = true;
    SegmentTime sum{0, 0, 0};
    for (int n = 1; n <= kLastRow; ++n) {
        auto number = FindRef(world, "Display" + std::to_string(n));
        if (!number) break;
        auto time = FindRef(world, "DisplayData" + std::to_string(n));
        LabelOf(number, "Display" + std::to_string(n)).text = RowNumber(n);
        if (save.IsCheckPoint(n)) {
            const std::string stored = save.GetCheckPointTime(n);
            LabelOf(time, "DisplayData" + std::to_string(n)).text = stored;
            // A checkpoint reached without a time shows "--:--.--" and adds nothing.
            if (auto parsed = ParseTime(stored)) {
                sum.minutes += parsed->minutes;
                sum.seconds += parsed->seconds;
                sum.hundredths += parsed->hundredths;
            }
        } else {
            LabelOf(time, "DisplayData" + std::to_string(n)).text = "--------";
            allReached = false;
        }
        engine::Log::Info("[XX]CheckPoint_" + std::to_string(n - 1));
    }

    displayTotal = FindRef(world, "DisplayTotal");
    std::string total = "TOTAL --:--.--";
    if (allReached) {
        const int32_t seconds = sum.seconds + sum.hundredths / 100;
        const int32_t minutes = sum.minutes + seconds / 60;
        // Hours are dropped, as in the online total.
        total = fmt::format("TOTAL {0}:{1}.{2}", FormatNumber(minutes % 60, "00"),
                            FormatNumber(seconds % 60, "00"), FormatNumber(sum.hundredths % 100, "00"));
    }
    LabelOf(displayTotal, "DisplayTotal").text = total;
}

void RankingScript::OnFrame() {
    engine::World& world = gameObject().world();
    if (!screens::BackKeyHeld(world) || isStageSelect) return;
    isStageSelect = true;
    screens::FadeAndLoad(world, isStageSelect, screens::kBackKeyFade, "scene_title");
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
    screens::FadeAndLoad(gameObject().world(), isStageSelect, screens::kBackButtonFade, "scene_title");
}
