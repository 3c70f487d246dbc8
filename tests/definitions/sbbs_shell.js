// Runs a Synchronet command shell written by glymora with stand-ins for
// what Synchronet gives a script, and prints the menu it would run: its
// display file (the name in glymora's own folder under text/menu/, which
// the shell names) and the keys of its command table, as JSON.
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
const folder = "glymora/";
if (!menu.file.startsWith(folder) || menu.file.length === folder.length)
  throw new Error("the art " + menu.file + " is not in " + folder);
for (const [key, command] of Object.entries(menu.command))
  if (!command.eval && !command.exec && !command.msg) throw new Error(key + " does nothing");

// What the shell does with the console, the board and its programs, where
// the loop evaluates its strings: the shell library's scope.
const printed = [];
const ran = [];
const logged = [];
const console_ = {
  attributes: 7,
  term_supports: () => true,
  print(text) { printed.push(text); },
};
const globals = {
  console: console_,
  user: { settings: 0 },
  USER_EXPERT: 128,
  USER_ANSI: 2,
  LOG_WARNING: 4,
  K_UPPER: 1,
  log(level, text) { logged.push(text); },
  bbs: { nodesync() {}, exec_xtrn(code) { ran.push(code); return true; } },
  xtrn_area: { prog: {} },
};
Object.assign(context, globals);
const scope = vm.createContext(Object.assign(shell, globals));

// A door runs by its code where the board has that program; where it has
// none the caller reads the placeholder's words and the menu goes on.
for (const [key, command] of Object.entries(menu.command)) {
  const door = /^door\("([^"]*)"\)$/.exec(command.eval || "");
  if (!door) continue;
  const code = door[1];
  if (code !== code.toLowerCase()) throw new Error(key + ": " + code + " is not lower-cased");
  globals.xtrn_area.prog = { [code]: {} };
  vm.runInContext(command.eval, scope);
  if (ran.pop() !== code || printed.length) throw new Error(key + " does not run " + code);
  globals.xtrn_area.prog = {};
  vm.runInContext(command.eval, scope);
  if (ran.length || !/not set up/.test(printed.pop()) || !logged.pop().includes(code))
    throw new Error(key + " runs " + code + ", which the board lacks");
}

// A lightbar: what the loop's menu.eval lights, then the cursor keys, read
// by the bar itself after the first one the loop hands it, and Enter. The
// screen is the label cells as the bar paints them; after each key one
// cell is lit and no other painted since the key before than the cell
// left. Enter runs the lit choice as the loop runs a key: its key echoed,
// its msg printed, its exec run, and its eval handed to the loop's own
// eval (a stand-in here); the LF a binary telnet sends after Enter's CR
// goes unread by the loop.
let lightbar = null;
if (shell.lightbar) {
  const cells = new Map();
  const drawn = [];
  const keys = ["\x06", "\x1e", "\x1d", "\x0a", "\r"];
  const after = ["\n"];
  const evaluated = [];
  const execs = [];
  let at = null;
  let painted = 0;
  const lit = () => {
    const on = [...cells.values()].filter((c) => c.attr === 0x71);
    if (on.length !== 1) throw new Error(on.length + " cells lit");
    if (painted > 2) throw new Error(painted + " cells painted for one key");
    painted = 0;
    drawn.push(on[0]);
  };
  Object.assign(console_, {
    line_counter: 5,
    pushxy() {},
    popxy() {},
    newline() { printed.push("\r\n"); },
    gotoxy(x, y) { at = { x, y }; },
    print(text) {
      if (!at) return printed.push(text);
      cells.set(at.x + "," + at.y, { x: at.x, y: at.y, attr: this.attributes, text });
      ++painted;
      at = null;
    },
    getkey() {
      lit();
      if (!keys.length) throw new Error("the bar reads past Enter");
      return keys.shift();
    },
    inkey() { return after.length ? after.shift() : null; },
    ungetstr(text) { lightbar.pushed.push(text); },
  });
  Object.assign(globals, {
    eval(code) { evaluated.push(code); },
    system: { mods_dir: "/sbbs/mods/", exec_dir: "/sbbs/exec/" },
    file_exists: () => true,
    js: { exec(script) { execs.push(script); } },
    K_NONE: 0,
  });
  globals.bbs.log_key = () => {};
  Object.assign(context, globals);
  Object.assign(shell, globals);
  lightbar = { drawn, pushed: [], ran: [], keys: Object.keys(menu.nav), items: shell.lightbar.items };
  // What the loop does with the choice's key, as the shell library does it.
  const ran = (key) => {
    const command = menu.command[key];
    const echo = printed.splice(0);
    if (echo[0] !== key || echo[1] !== "\r\n" || console_.line_counter !== 0)
      throw new Error(key + " is not echoed as the loop echoes it: " + JSON.stringify(echo));
    if ((command.msg || "") !== echo.slice(2).join(""))
      throw new Error(key + " prints " + JSON.stringify(echo.slice(2)));
    if (evaluated.pop() !== (command.eval || "") || evaluated.length)
      throw new Error(key + " hands the loop another eval than its own");
    if ((execs.pop() || "") !== (command.exec ? "/sbbs/mods/" + command.exec : ""))
      throw new Error(key + " runs another menu than its own");
    lightbar.ran.push(key);
  };
  vm.runInContext(menu.eval, scope);
  lit();
  vm.runInContext(menu.nav["\x0a"].eval, scope);
  if (keys.length || painted) throw new Error("the bar left keys unread, or Enter painted");
  if (console_.attributes !== 7) throw new Error("the bar leaves its colours behind");
  if (after.length || lightbar.pushed.length) throw new Error("the LF after Enter is read as a key");
  for (const cell of cells.values())
    if (!shell.lightbar.items.some((i) => i.x === cell.x && i.y === cell.y && i.text === cell.text))
      throw new Error("the bar paints " + JSON.stringify(cell) + ", no choice's cell");
  const last = drawn[drawn.length - 1];
  ran(shell.lightbar.items.find((i) => i.x === last.x && i.y === last.y).key);
  // A choice's key after a cursor key runs at once; a key typed ahead of
  // Enter stays for the command; a key the menu lacks goes back to the
  // loop as it came.
  const other = [...";/!*#"].find((k) => !menu.command[k]);
  for (const [key, ahead, pushed] of [[shell.lightbar.items[0].key, null, []],
                                      ["\r", "X", ["X"]], [other, null, [other]]]) {
    keys.push(key);
    after.push(ahead);
    vm.runInContext(menu.nav["\x06"].eval, scope);
    const lit_now = drawn.pop();
    if (JSON.stringify(lightbar.pushed.splice(0)) !== JSON.stringify(pushed))
      throw new Error(JSON.stringify(key) + " leaves the loop other keys than " + pushed);
    if (key === other) {
      if (evaluated.pop() !== "" || printed.length) throw new Error(key + " is run by the bar");
    } else {
      ran(key === "\r" ? shell.lightbar.items.find((i) => i.x === lit_now.x && i.y === lit_now.y).key
                        : key);
      lightbar.ran.pop();
    }
    after.length = 0;
  }
  // Without the art there is no bar: an expert's Enter runs nothing.
  globals.user.settings = globals.USER_EXPERT;
  vm.runInContext(menu.nav["\r"].eval, scope);
  if (lightbar.pushed.length || evaluated.pop() !== "" || printed.length)
    throw new Error("Enter without a bar runs a choice");
}
console.log(JSON.stringify({ file: menu.file.slice(folder.length), keys: Object.keys(menu.command), lightbar }));
