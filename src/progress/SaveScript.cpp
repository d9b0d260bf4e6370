/*
 * Records checkpoint progress as strings and one integer in the key-value store. Each checkpoint
 * number has two keys, one for having been reached and one for its best time, built by FlagKey and
 * TimeKey. SetCheckPoint decides whether a new time replaces the old one, and GetTotalTime adds up
 * what was kept. Nothing is cached here, so each call sees the store as it stands.
 */
#include "progress/SaveScript.h"

#include <stdexcept>

#include "common/CheckPointName.h"
#include "common/SingleInstance.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/replay/RunsTable.h"
#include "platform/store/KeyValueStore.h"

using engine::KeyValueStore;
using engine::Log;

// Prefixes of the stored keys: checkpoint 5 uses CheckPoint_5 and CheckPointTime_5. Changing them
// would leave existing records unread.
const std::string SaveScript::CHECK_POINT = "CheckPoint";
const std::string SaveScript::CHECK_POINT_TIME = "CheckPointTime";
const std::string SaveScript::DEFAULT_TIME = "--:--.--";
const std::string SaveScript::CURRENT_CHECK_POINT = "CURRENT_CHECK_POINT";
engine::Ref<SaveScript> SaveScript::m_instance;

SaveScript& SaveScript::instance() {
    SaveScript* found = FindSingleInstance(m_instance);
    if (!found) throw std::logic_error("no SaveScript in the loaded scenes");
    return *found;
}

bool SaveScript::SetCheckPoint(const std::string& checkPointName, const std::optional<std::string>& time) {
    const int32_t n = CheckPointNumber(checkPointName);
    KeyValueStore& store = KeyValueStore::Current();
    // On a first visit the time is stored as given, without parsing. The flag is written even when
    // no time comes with it, and the result is then false.
    if (!IsCheckPoint(n)) {
        store.SetString(FlagKey(n), "true");
        if (!time) return false;
        Log::Info("[チェックポイントタイム登録]");
        store.SetString(TimeKey(n), *time);
        return true;
    }
    if (!time) return false;
    auto a = SegmentTime::Parse(*time);
    auto b = SegmentTime::Parse(GetCheckPointTime(n));
    if (!a || !b) {
        // Reached before without a time (or a time that is none): whatever is given becomes the record.
        Log::Info("[例外]:[チェックポイントタイム登録]");
        store.SetString(TimeKey(n), *time);
        return true;
    }
    Log::Info("[A]" + std::to_string(a->Digits()));
    Log::Info("[B]" + std::to_string(b->Digits()));
    // Only a strictly smaller time is a new record; an equal one leaves the store untouched.
    if (*a >= *b) {
        Log::Info("[チェックポイントタイム未更新]");
        return false;
    }
    Log::Info("[チェックポイントタイム更新]");
    store.SetString(TimeKey(n), *time);
    return true;
}

bool SaveScript::IsCheckPoint(int32_t index) {
    return KeyValueStore::Current().GetString(FlagKey(index), "false") == "true";
}

std::string SaveScript::GetCheckPointTime(int32_t index) {
    return KeyValueStore::Current().GetString(TimeKey(index), DEFAULT_TIME);
}

std::optional<SegmentTime> SaveScript::GetTotalTime(int32_t last) {
    // The sum starts from a default SegmentTime, which is also the result when last is below 1.
    // One checkpoint without a flag or a readable time makes the whole total empty.
    SegmentTime total;
    for (int32_t n = 1; n <= last; ++n) {
        if (!IsCheckPoint(n)) return std::nullopt;
        auto time = SegmentTime::Parse(GetCheckPointTime(n));
        if (!time) return std::nullopt;
        total += *time;
    }
    return total;
}

void SaveScript::SetCurrentCheckPoint(int32_t index) {
    KeyValueStore::Current().SetInt(CURRENT_CHECK_POINT, index);
}

int32_t SaveScript::GetCurrentCheckPoint() {
    // -1 stands for no checkpoint stored, as after DeleteAll.
    return KeyValueStore::Current().GetInt(CURRENT_CHECK_POINT, -1);
}

// The kept runs go with the records they set; the settings stay.
void SaveScript::DeleteAll() {
    KeyValueStore::Current().DeleteAll();
    engine::RunsTable().DeleteAll();
}

std::string SaveScript::FlagKey(int32_t index) { return CHECK_POINT + "_" + std::to_string(index); }

std::string SaveScript::TimeKey(int32_t index) { return CHECK_POINT_TIME + "_" + std::to_string(index); }
