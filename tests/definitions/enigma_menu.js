// Reads an ENiGMA menu file written by glymora with the hjson package, as
// the board does, and prints each block's art and submitted keys as JSON.
"use strict";
const fs = require("fs");
const hjson = require("hjson");
const config = hjson.parse(fs.readFileSync(process.argv[2], "utf8"));
const out = {};
for (const [name, block] of Object.entries(config.menus))
  out[name] = {
    art: block.art,
    config: block.config,
    keys: (block.submit || []).map((s) => s.value.command),
    actions: (block.submit || []).map((s) => s.action),
  };
console.log(JSON.stringify(out));
