// glymora-hash:9e49defc21a2719a
// Synchronet command shell for the menu menu (mods/text/menu/glymora/menu.*): SCFG > Command Shells, internal code MENU.
"use strict";
require("sbbsdefs.js", "K_UPPER");
require("nodedefs.js", "NODE_MAIN");
var shell = load({}, "shell_lib.js");
shell.help_key = "?";
shell.menu = {
	file: "glymora/menu",
	cls: true,
	node_action: NODE_MAIN,
	prompt: "\r\nMain Menu: ",
	command: {
		"F": { msg: "\r\nThis choice is not set up yet.\r\n" },
		"M": { msg: "\r\nThis choice is not set up yet.\r\n" },
	},
	nav: {},
};
shell.menu_loop();
