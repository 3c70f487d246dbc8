#!/usr/bin/env python3
"""The ENiGMA½ menu block of GLYMORA.DOC's ENiGMA½ section, as an operator
would copy it into a menu file, read by the npm hjson package that
ENiGMA½ itself uses: one menu inside menus: { }, its art named without an
extension and random off, so that a UTF-8 caller gets main.utf8ans and the
others main.ans. Then the lines the section has the operator type into
the board's files, as typed: the includes the --bbs-dir run prints and
those of the -o steps, each path alone; the mainMenu entry that reaches
glymoraMain; a door's block.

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

# The section: from its heading to the next one at the line's start.
doc = open(os.path.join(source, "GLYMORA.DOC"), encoding="utf-8").read().split("\n")
guide = doc.index("ENIGMA\u00bd")
doc = doc[:next(k for k in range(guide + 1, len(doc)) if doc[k][:1].isalpha())]
# The block: from the section's "menus: {" line to the line that closes
# it, its indentation taken off.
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


def parse(text):
    result = node("-e", "const fs = require('fs');"
                  "console.log(JSON.stringify(require('hjson').parse(fs.readFileSync(0, 'utf8'))));",
                  stdin=text)
    return json.loads(result.stdout) if result.returncode == 0 else result.stderr


def typed(first):
    """The section's lines from the one that is `first` to the one that
    closes it at its indentation, that indentation taken off."""
    start = next(k for k in range(guide, len(doc)) if doc[k].strip() == first)
    if doc[start].rstrip()[-1] in "]}":
        return doc[start].strip()  # all on one line
    indent = len(doc[start]) - len(doc[start].lstrip())
    end = next(k for k in range(start + 1, len(doc)) if doc[k] in (" " * indent + "]",
                                                                    " " * indent + "}"))
    return "\n".join(line[indent:] for line in doc[start:end + 1])


try:
    entry = next(line.strip() for line in doc[guide:] if "@menu:glymoraMain" in line
                 and "value:" in line)
    typed_in = parse("{\n" + typed("includes: [") + "\nmenus: {\nmainMenu: {\nsubmit: [\n" +
                     entry + "\n]\n}\n" + typed("doorLORD: {") + "\n}\n}\n")
except StopIteration:
    typed_in = "the steps lack the includes, the mainMenu entry or the door's block"
if isinstance(typed_in, str):
    failures.append("the lines the steps have the operator type do not parse:\n" + typed_in)
else:
    for path in typed_in["includes"]:
        if path != path.strip() or any(c in path for c in "[],"):
            failures.append(f"the include {path!r} is not a path")
    if not any(p.endswith("art/general/main.hjson") for p in typed_in["includes"]):
        failures.append(f"includes {typed_in['includes']} do not name main.hjson")
    if typed_in["menus"]["mainMenu"]["submit"] != [{"value": {"command": "GLY"},
                                                    "action": "@menu:glymoraMain"}]:
        failures.append(f"the mainMenu entry reads {typed_in['menus']['mainMenu']['submit']}")
    door = typed_in["menus"]["doorLORD"]
    if door.get("module") != "abracadabra" or not door.get("config", {}).get("cmd"):
        failures.append(f"the door's block reads {door}")
# The includes the --bbs-dir run prints, one a line under its step, typed
# into a list as they stand.
step = next((k for k in range(guide, len(doc)) if "Add to the includes: [ ... ] of" in doc[k]),
            None)
printed = []
if step is not None:
    # "1. " and four more blanks in from the step's number.
    indent = " " * (len(doc[step]) - len(doc[step].lstrip()) + len("1. ") + 4)
    k = next(k for k in range(step + 1, len(doc)) if doc[k].startswith(indent))
    while doc[k].startswith(indent) and doc[k].strip():
        printed.append(doc[k].strip())
        k += 1
listed = parse("{\nincludes: [\n" + "\n".join(printed) + "\n]\n}\n")
if isinstance(listed, str) or listed["includes"] != ["main.hjson", "files.hjson", "doors.hjson"]:
    failures.append(f"the printed includes {printed} read as {listed}")
for f in failures:
    print("FAILED: " + f)
print(f"{len(menus)} menu(s) read from the guide's block")
sys.exit(1 if failures else 0)
