/*
 * Puts a fixed prefix before the source and logs it at info level.
 */
#include "common/FailureLog.h"

#include <string>

#include "platform/core/Log.h"

void LogFailure(std::string_view source) { engine::Log::Info("【例外】:" + std::string(source)); }
