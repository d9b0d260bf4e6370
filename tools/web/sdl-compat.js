// Helpers that the JavaScript inside Debian's SDL 2.26 sound expects from a newer emscripten than Debian's.
// Linked in with --post-js, inside the module's scope.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}

// The page resumes these contexts on the first gesture (browsers start sound only after one).
function autoResumeAudioContext(context) {
  if (Module.noteSound) Module.noteSound(context);
}
