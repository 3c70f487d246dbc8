// Runs glymora's ENiGMA lightbar module with stand-ins for the board's own
// modules, over a menu block glymora wrote, and prints as JSON what it
// draws and runs: the first choice lit, every cursor key from every choice
// (the cells each writes), Enter on each choice, each hot key in either
// case, and what leaving the menu leaves behind.
//
//   node enigma_lightbar.js glymoralb.js MENU.hjson BLOCK
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const hjson = require("hjson");
const { EventEmitter } = require("events");

const [moduleFile, menuFile, blockName] = process.argv.slice(2);
const block = hjson.parse(fs.readFileSync(menuFile, "utf8")).menus[blockName];

// The board's folders as the module finds them: mods/ beside core/.
const root = fs.mkdtempSync(path.join(os.tmpdir(), "glymoralb-"));
fs.mkdirSync(path.join(root, "core"));
fs.mkdirSync(path.join(root, "mods"));
const chosen = [];
const standIns = {
  "menu_module.js": `exports.MenuModule = class {
      constructor(options) { this.menuConfig = options.menuConfig; this.client = options.client; }
      leave() { this.left = true; } };`,
  "menu_util.js": `exports.handleAction = (client, formData, conf, cb) => {
      client.chosen.push({ command: formData.value.command, action: conf.action }); cb(null); };`,
  // Pipe codes pass through: the cells are reported as the block has them.
  "color_codes.js": "exports.pipeToAnsi = (s) => s;",
  "ansi_term.js": `exports.goto = (row, column) => "\\x1b[" + row + ";" + column + "H";
      exports.hideCursor = () => "\\x1b[?25l"; exports.showCursor = () => "\\x1b[?25h";`,
};
for (const [name, text] of Object.entries(standIns))
  fs.writeFileSync(path.join(root, "core", name), text);
fs.copyFileSync(moduleFile, path.join(root, "mods", "glymoralb.js"));
const { getModule, moduleInfo } = require(path.join(root, "mods", "glymoralb.js"));
fs.rmSync(root, { recursive: true });

let written = "";
const client = new EventEmitter();
client.chosen = chosen;
client.log = { warn() {} };
client.term = {
  write(s) { written += s; },
  rawWrite(s) { written += s; },
};
const menu = new getModule({ menuConfig: block, client });

// The writes since the last call: each cursor position and what follows it.
function drawn() {
  const out = [];
  for (const part of written.split(/(?=\x1b\[)/).filter((p) => p)) {
    const m = /^\x1b\[(\d+);(\d+)H([\s\S]*)$/.exec(part);
    if (m) out.push({ row: +m[1], column: +m[2], text: m[3] });
    else out.push({ text: part });
  }
  written = "";
  return out;
}

let first;
menu.mciReady({}, () => { first = drawn(); });
const items = block.config.bar.items;
const names = { up: "up arrow", down: "down arrow", left: "left arrow", right: "right arrow" };
const moves = [];
items.forEach((item, from) => {
  for (const move of Object.keys(names)) {
    menu.lit = from;
    client.emit("key press", undefined, { name: names[move] });
    moves.push({ from, move, to: menu.lit, drawn: drawn() });
  }
});
const enter = items.map((item, at) => {
  menu.lit = at;
  client.emit("key press", "\r", { name: "return" });
  return chosen.splice(0);
});
const hotkeys = {};
for (const item of items)
  for (const ch of new Set([item.key, item.key.toLowerCase()])) {
    client.emit("key press", ch, undefined);
    hotkeys[ch] = chosen.splice(0);
  }
drawn();
menu.leave();
client.emit("key press", items[0].key, undefined);
console.log(JSON.stringify({
  named: typeof moduleInfo.name === "string",
  first, moves, enter, hotkeys,
  left: { listeners: client.listenerCount("key press"), drawn: drawn(), ran: chosen, base: menu.left },
}));
