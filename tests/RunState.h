#pragma once

#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"

// The process-wide run state back to a fresh start, so that fixtures do not leak it into each other.
inline void ResetRunState() {
    CheckPoint::START_CHECK_POINT_ID = 0;
    CheckPoint::PATH_CHECK_POINT_ID = 0;
    GameScript::isStartCountDownFinish = false;
    GooglePlayGameService::IsLogin = false;
}
