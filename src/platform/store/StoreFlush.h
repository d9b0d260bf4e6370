#pragma once

namespace engine {

// Hands committed records to lasting storage where committing alone does not reach it: in the browser the
// files live in memory until the page copies them to IndexedDB. Elsewhere the commit is enough.
void FlushStoreToDevice();

}  // namespace engine
