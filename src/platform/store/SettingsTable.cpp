/*
 * Keeps text settings as rows of one table, read whole by Load and upserted one at a time by Set.
 * Each call asks tables_ for the database again, which creates the table if needed and follows a
 * store replaced since the last call.
 */
#include "platform/store/SettingsTable.h"

#include <fmt/core.h>

#include "platform/core/Log.h"
#include "platform/store/DatabaseError.h"

namespace engine {
namespace {

constexpr const char* kLoad = "SELECT name, value FROM settings";
constexpr const char* kSet =
    "INSERT INTO settings (name, value) VALUES (?1, ?2) "
    "ON CONFLICT (name) DO UPDATE SET value = excluded.value";

}  // namespace

std::map<std::string, std::string> SettingsTable::Load() {
    // Declared outside the try, so a read that fails midway still returns the rows gathered before
    // the failure.
    std::map<std::string, std::string> settings;
    try {
        KeptStatement select = tables_.Get().Kept(kLoad);
        while (select->Step()) settings[select->Text(0)] = select->Text(1);
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read the settings in {} ({})", tables_.Where(), e.what()));
    }
    return settings;
}

bool SettingsTable::Set(const std::string& name, const std::string& value) {
    try {
        tables_.Get().Kept(kSet)->Bind(1, name).Bind(2, value).Step();
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot store the setting {} in {} ({})", name, tables_.Where(), e.what()));
        return false;
    }
}

}  // namespace engine
