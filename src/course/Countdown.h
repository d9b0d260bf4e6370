#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

// The course's stopwatch (it counts up): times one segment and shows it in three labels. Every read-out is
// taken from the labels, so it gives the time as last shown, not the running value.
class Countdown : public engine::Component {
    ENGINE_COMPONENT(Countdown)
  public:
    // The stopwatch on the course's "GameSystem"; throws when there is none.
    static Countdown& Of(const engine::Ref<engine::GameObject>& gameSystem);

    void ReStart();
    // Holds the time on show: a later Reset leaves it until ReStart.
    void Stop();
    // Back to zero; a running stopwatch keeps running, a stopped one keeps its final time.
    void Reset();
    // The time text MM:SS.HH, "" on failure.
    std::string GetMinSecMSec();
    // The time in milliseconds, 0 on failure.
    int64_t GetMinSecMSecLong();
    int32_t GetMin();
    int32_t GetSec();
    // Hundredths, 0 to 99.
    int32_t GetMSec();

    void OnStart() override;
    void OnFrame() override;

  private:
    engine::Ref<engine::TextLabel> countLabelMin;
    engine::Ref<engine::TextLabel> countLabelSec;
    engine::Ref<engine::TextLabel> countLabelMSec;
    float startTime = 0.0f;
    float timer = 0.0f;
    bool paused = true;
    // Set by Stop, unlike the pause the stopwatch starts in.
    bool stopped = false;
    // Minutes and seconds change once a second; their texts are formatted only then.
    struct ShownDigits {
        float value = -1.0f;
        std::string text;
    };
    ShownDigits shownMin;
    ShownDigits shownSec;

    // The running display never shows "100" hundredths: that would read as the next second.
    void Refresh(bool capHundredths);
};
