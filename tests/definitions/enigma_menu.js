// Reads an ENiGMA menu file written by glymora with the hjson package, as
// the board does, and prints each block's art, config, module and
// submitted keys and actions as JSON.
"use strict";
const fs = require("fs");
const hjson = require("hjson");
const config = hjson.parse(fs.readFileSync(process.argv[2], "utf8"));
const out = {};
for (const [name, block] of Object.entries(config.menus)) {
  const submit = block.submit || [];
  out[name] = {
    art: block.art,
    config: block.config,
    keys: submit.map((s) => s.value.command),
    actions: submit.map((s) => s.action),
    module: block.module || null,
  };
}
console.log(JSON.stringify(out));
