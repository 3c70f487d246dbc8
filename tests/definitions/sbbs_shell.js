// Runs a Synchronet command shell written by glymora with stand-ins for
// what Synchronet gives a script, and prints the menu it would run: its
// display file and the keys of its command table, as JSON.
"use strict";
const fs = require("fs");
const vm = require("vm");
const shell = {};
const context = {
  require() {},
  load(scope, name) {
    if (name !== "shell_lib.js") throw new Error("loads " + name);
    shell.menu_loop = () => { shell.looped = true; };
    return shell;
  },
  NODE_MAIN: 0,
};
vm.runInNewContext(fs.readFileSync(process.argv[2], "latin1"), context);
if (!shell.looped) throw new Error("no menu loop");
const menu = shell.menu;
if (typeof shell.help_key !== "string" || typeof menu.nav !== "object")
  throw new Error("help_key and menu.nav are what the loop reads");
for (const [key, command] of Object.entries(menu.command))
  if (!command.eval && !command.exec && !command.msg) throw new Error(key + " does nothing");
// A lightbar: what the loop's menu.eval draws after each cursor key, and
// the key Enter hands back, with a console that records its calls.
let lightbar = null;
if (shell.lightbar) {
  const drawn = [];
  let at = null;
  const console_ = {
    attributes: 7,
    term_supports: () => true,
    pushxy() {},
    popxy() {},
    gotoxy(x, y) { at = { x, y }; },
    print(text) { drawn.push({ x: at.x, y: at.y, attr: this.attributes, text }); },
    ungetstr(text) { lightbar.pushed.push(text); },
  };
  // The globals Synchronet gives every script, then the shell library's
  // scope, where the loop evaluates its strings.
  const globals = { console: console_, user: { settings: 0 }, USER_EXPERT: 128, USER_ANSI: 2 };
  Object.assign(context, globals);
  const scope = vm.createContext(Object.assign(shell, globals));
  lightbar = { drawn, pushed: [], keys: Object.keys(menu.nav), items: shell.lightbar.items };
  vm.runInContext(menu.eval, scope);
  for (const key of ["\x0a", "\x06", "\x1e", "\x1d", "\x0a", "\r"]) {
    vm.runInContext(menu.nav[key].eval, scope);
    vm.runInContext(menu.eval, scope);
  }
  if (console_.attributes !== 7) throw new Error("the bar leaves its colours behind");
}
console.log(JSON.stringify({ file: menu.file, keys: Object.keys(menu.command), lightbar }));
