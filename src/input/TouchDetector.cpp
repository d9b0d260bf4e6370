/*
 * Raises the touch manager's start event for a press and its end event for a release.
 */
#include "input/TouchDetector.h"

#include "input/TouchManager.h"

void TouchDetector::Enqueue(const std::shared_ptr<CustomInput>& currentInput) {
    TouchManager* manager = TouchManager::Instance();
    if (!manager) return;
    if (currentInput->IsDown) manager->OnTouchStart(currentInput);
    if (currentInput->IsUp) manager->OnTouchEnd(currentInput);
}
