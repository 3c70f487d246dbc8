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
console.log(JSON.stringify({ file: menu.file, keys: Object.keys(menu.command) }));
