#!/usr/bin/env python3
"""The ENiGMA½ menu block of GLYMORA.DOC's guide, as an operator would copy
it into a menu file, read by the npm hjson package that ENiGMA½ itself
uses: one menu inside menus: { }, its art named without an extension and
random off, so that a UTF-8 caller gets main.utf8ans and the others
main.ans.

check_guides.py SOURCE_DIR BUILD_DIR; exit 77 (skipped) when node or npm
is missing."""
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import hjson_package  # noqa: E402

source, build = (os.path.abspath(a) for a in sys.argv[1:3])


def node(*args, stdin=None):
    return subprocess.run(["node", *args], capture_output=True, text=True, env=env, input=stdin)


env = hjson_package.env(build)

# The block: from the guide's "menus: {" line to the line that closes it,
# its indentation taken off.
doc = open(os.path.join(source, "GLYMORA.DOC"), encoding="utf-8").read().split("\n")
guide = doc.index("  ENiGMA\u00bd")
start = next(k for k in range(guide, len(doc)) if doc[k].strip() == "menus: {")
indent = len(doc[start]) - len(doc[start].lstrip())
end = next(k for k in range(start + 1, len(doc)) if doc[k] == " " * indent + "}")
block = "{\n" + "\n".join(line[indent:] for line in doc[start:end + 1]) + "\n}\n"

result = node("-e", "const fs = require('fs');"
              "console.log(JSON.stringify(require('hjson').parse(fs.readFileSync(0, 'utf8'))));",
              stdin=block)
if result.returncode != 0:
    print("the guide's block does not parse:\n" + result.stderr + block)
    sys.exit(1)
menus = json.loads(result.stdout)["menus"]
failures = []
menu = menus.get("glymoraMain", {})
if menu.get("art") != "main":
    failures.append(f"art is {menu.get('art')!r}, not main without an extension")
if menu.get("config", {}).get("random") is not False:
    failures.append(f"config {menu.get('config')} does not turn random off")
for entry in menu.get("submit", []):
    if not str(entry.get("action", "")).startswith("@menu:"):
        failures.append(f"submit entry {entry} has no @menu: action")
    if not entry.get("value", {}).get("command"):
        failures.append(f"submit entry {entry} has no command")
if not menu.get("submit"):
    failures.append("no submit entries")
for f in failures:
    print("FAILED: " + f)
print(f"{len(menus)} menu(s) read from the guide's block")
sys.exit(1 if failures else 0)
