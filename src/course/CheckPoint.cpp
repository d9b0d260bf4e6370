#include "course/CheckPoint.h"

int32_t CheckPoint::START_CHECK_POINT_ID = 0;
int32_t CheckPoint::PATH_CHECK_POINT_ID = 0;
const std::string CheckPoint::GOAL_NAME = "CheckPoint_";
