/*
 * Hands control to the engine, along with the function that registers scenes.
 */
#include "platform/app/Application.h"
#include "scenes/GameScenes.h"

int main(int argc, char** argv) { return engine::RunApplication(argc, argv, RegisterGameScenes); }
