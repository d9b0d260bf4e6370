// The headless game under node reads the environment it was started in, as the desktop binary does (the
// player's name, HOME, XDG_DATA_HOME), instead of emscripten's stand-in for a page.
Module["preRun"] = [].concat(Module["preRun"] || [], () => Object.assign(ENV, process.env));
