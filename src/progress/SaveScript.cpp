#include "progress/SaveScript.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "progress/ParseDecimal.h"

using engine::KeyValueStore;
using engine::Log;

const std::string SaveScript::CHECK_POINT = "CheckPoint";
const std::string SaveScript::CHECK_POINT_TIME = "CheckPointTime";
const std::string SaveScript::DEFAULT_TIME = "--:--.--";
const std::string SaveScript::CURRENT_CHECK_POINT = "CURRENT_CHECK_POINT";
engine::Ref<SaveScript> SaveScript::m_instance;

namespace {

// The second "_"-separated piece of a checkpoint object name, as its number.
int32_t CheckPointNumber(const std::string& checkPointName) {
    size_t start = checkPointName.find('_');
    if (start == std::string::npos)
        throw std::invalid_argument("checkpoint name '" + checkPointName + "' has no '_' and number");
    size_t end = checkPointName.find('_', start + 1);
    return ParseInt32(std::string_view(checkPointName).substr(start + 1, end - start - 1));
}

// Minutes, seconds and hundredths run together as one number: 00:41.27 gives 4127.
int64_t TimeDigits(const std::string& time) {
    std::string digits;
    for (char c : time) {
        if (c != ':' && c != '.') digits += c;
    }
    return ParseInt64(digits);
}

}  // namespace

SaveScript& SaveScript::instance() {
    if (!m_instance || m_instance->isDestroyed()) {
        m_instance = engine::RefTo(engine::World::Current().FindObjectOfType<SaveScript>());
    }
    if (!m_instance) throw std::logic_error("no SaveScript in the loaded scenes");
    return *m_instance;
}

bool SaveScript::SetCheckPoint(const std::string& checkPointName, const std::optional<std::string>& time) {
    int32_t n = CheckPointNumber(checkPointName);
    KeyValueStore& store = KeyValueStore::Current();
    if (!IsCheckPoint(n)) {
        store.SetString(FlagKey(n), "true");
        if (!time) return false;
        Log::Info("[チェックポイントタイム登録]");
        store.SetString(TimeKey(n), *time);
        return true;
    }
    if (!time) return false;
    try {
        int64_t a = TimeDigits(*time);
        int64_t b = TimeDigits(GetCheckPointTime(n));
        Log::Info("[A]" + std::to_string(a));
        Log::Info("[B]" + std::to_string(b));
        if (a >= b) {
            Log::Info("[チェックポイントタイム未更新]");
            return false;
        }
        Log::Info("[チェックポイントタイム更新]");
        store.SetString(TimeKey(n), *time);
        return true;
    } catch (const std::exception&) {
        // Reached before without a time (or a time that is no number): whatever is given becomes the record.
        Log::Info("[例外]:[チェックポイントタイム登録]");
        store.SetString(TimeKey(n), *time);
        return true;
    }
}

bool SaveScript::IsCheckPoint(int32_t index) {
    return KeyValueStore::Current().GetString(FlagKey(index), "false") == "true";
}

std::string SaveScript::GetCheckPointTime(int32_t index) {
    return KeyValueStore::Current().GetString(TimeKey(index), DEFAULT_TIME);
}

void SaveScript::SetCurrentCheckPoint(int32_t index) {
    KeyValueStore::Current().SetInt(CURRENT_CHECK_POINT, index);
}

int32_t SaveScript::GetCurrentCheckPoint() {
    return KeyValueStore::Current().GetInt(CURRENT_CHECK_POINT, -1);
}

void SaveScript::DeleteAll() { KeyValueStore::Current().DeleteAll(); }

std::string SaveScript::FlagKey(int32_t index) { return CHECK_POINT + "_" + std::to_string(index); }

std::string SaveScript::TimeKey(int32_t index) { return CHECK_POINT_TIME + "_" + std::to_string(index); }
