/*
 * Filters samples by their drag mark; without a touch manager they are dropped.
 */
#include "input/DragDetector.h"

#include "input/TouchManager.h"

void DragDetector::Enqueue(const std::shared_ptr<CustomInput>& currentInput) {
    if (!currentInput->IsDrag) return;
    if (TouchManager* manager = TouchManager::Instance()) manager->OnDrag(currentInput);
}
