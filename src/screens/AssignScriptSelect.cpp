/*
 * Prepares a course model in a coroutine begun at start: it lists the root's descendants, passes
 * each to PrepareModelObject and remembers the ball for getTarget.
 */
#include "screens/AssignScriptSelect.h"

#include "common/Lookup.h"
#include "platform/core/Log.h"
#include "screens/ModelPreparation.h"

using engine::GameObject;
using engine::Log;

engine::Transform* AssignScriptSelect::getTarget() const { return target ? &target->transform() : nullptr; }

void AssignScriptSelect::OnStart() {
    Log::Info("START");
    StartCoroutine(assing(gameObject1));
    Log::Info("END");
}

engine::Routine AssignScriptSelect::assing(engine::Ref<GameObject> gameobj) {
    const auto lists = ModelObjects(lookup::Required(gameobj, "AssignScriptSelect.gameObject1"));
    for (const auto& ref : lists) {
        GameObject& o = lookup::Required(ref, "an object of the course model");
        Log::Info(":" + o.name());
        if (PrepareModelObject(o)) {
            target = ref;
            // The pause comes only after the ball; objects listed before it are prepared without a
            // wait, later ones from the next frame.
            co_await engine::NextFrame{};
        }
    }
    callBack();
}

void AssignScriptSelect::callBack() { Log::Info(":処理終了:"); }
