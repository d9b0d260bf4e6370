#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/SegmentTime.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The checkpoint records: which checkpoints were reached, the best segment time of each and the checkpoint
// touched last. It keeps nothing itself; every read and write goes to the engine's key-value store.
class SaveScript : public engine::Component {
    ENGINE_COMPONENT(SaveScript)
  public:
    // The time read for a checkpoint without a stored time.
    static const std::string DEFAULT_TIME;

    // The store component of the loaded scenes; throws std::logic_error when none is loaded, so that the
    // caller's own failure handling takes over.
    static SaveScript& instance();

    // Marks the checkpoint named like "CheckPoint_5" reached and keeps `time` if it is the better one.
    // Returns whether a time was stored. A name without "_" and a number throws before anything is written.
    bool SetCheckPoint(const std::string& checkPointName,
                       const std::optional<std::string>& time = std::nullopt);
    bool IsCheckPoint(int32_t index);
    std::string GetCheckPointTime(int32_t index);
    // The sum of the best times of checkpoints 1 to `last`; empty unless every one of them is reached and
    // has a readable time.
    std::optional<SegmentTime> GetTotalTime(int32_t last);
    void SetCurrentCheckPoint(int32_t index);
    int32_t GetCurrentCheckPoint();
    // Erases every key of the key-value store, not only the records'.
    void DeleteAll();

  private:
    static const std::string CHECK_POINT;
    static const std::string CHECK_POINT_TIME;
    static const std::string CURRENT_CHECK_POINT;
    static engine::Ref<SaveScript> m_instance;

    static std::string FlagKey(int32_t index);
    static std::string TimeKey(int32_t index);
};
