/*
 * Calls the page's optional flushRecords function in Emscripten builds; elsewhere does nothing.
 */
#include "platform/store/StoreFlush.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void FlushStoreToDevice() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.flushRecords) Module.flushRecords();
    });
#endif
}

}  // namespace engine
