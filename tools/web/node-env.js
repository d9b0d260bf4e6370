// The headless game under node reads the environment it was started in, as the desktop binary does (HOME,
// XDG_DATA_HOME), instead of emscripten's stand-in for a page; USER is the login name, as getpwuid gives it
// on the desktop.
Module["preRun"] = [].concat(Module["preRun"] || [], () => {
  Object.assign(ENV, process.env);
  ENV["USER"] = require("os").userInfo().username;
});
