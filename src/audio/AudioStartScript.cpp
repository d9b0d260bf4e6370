/*
 * Asks for the scene's music with the manager's own isLoop; without a manager, Instance throws.
 */
#include "audio/AudioStartScript.h"

#include "audio/AudioManager.h"

void AudioStartScript::OnStart() { AudioManager::Instance().PlayBGM(bgm); }
