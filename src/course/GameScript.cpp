#include "course/GameScript.h"

bool GameScript::isStartCountDownFinish = false;
