#include "scenes/GameScenes.h"

void RegisterGameScenes(engine::AppContext& context) { (void)context; }
