// glymora-hash:2af2af4bdd2d3a51
// Synchronet command shell for the menu main (mods/text/menu/glymora/main.*): SCFG > Command Shells, internal code MAIN.
"use strict";
require("sbbsdefs.js", "K_UPPER");
require("nodedefs.js", "NODE_MAIN");
var shell = load({}, "shell_lib.js");
shell.help_key = "?";
shell.menu = {
	file: "glymora/main",
	cls: true,
	node_action: NODE_MAIN,
	prompt: "\r\nStarport BBS Main Menu: ",
	command: {
		"F": { exec: "files.js" },
		"M": { eval: "bbs.scan_subs(SCAN_NEW)" },
		"E": { eval: "bbs.email_sec()" },
		"B": { msg: "\r\nThis choice is not set up yet.\r\n" },
		"D": { exec: "doors.js" },
		"C": { eval: "page_sysop()" },
		"U": { eval: "bbs.whos_online()" },
		"S": { eval: "bbs.user_config()" },
		"G": { eval: "logoff(false)" },
	},
	nav: {},
};
shell.menu_loop();
