#!/usr/bin/env python3
"""WWIV's stock main menu, imported and made again, tried on a running
board: logs in with the stock menu set in place and presses every single
key its main.mnu.json binds (shown or not, with an acs or not), keeping
the first lines the board shows after each; then imports the set with
glymora --import wwiv into a scratch folder, makes it again as the import
says (--board wwiv --layout=large --bbs-dir, and the mv the run gives for
the stock main.mnu.json), logs in again and presses the same keys. It
prints a table - key, stock, after the import, same? - and puts menus/
back as it was. Keys that log off are recorded, not pressed. It builds,
fetches and starts nothing; CI does not run it.

  wwiv_import.py BBS_DIR [--port 2323] --glymora BIN --bbsclient DIR"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder", help="the BBS folder (menus/ in it)")
ap.add_argument("--port", type=int, default=2323)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default="glypass1")
ap.add_argument("--syspw", default="SYSOP")
ap.add_argument("--stock-only", action="store_true", help="the stock call only, printed")
a = ap.parse_args()
a.glymora = os.path.abspath(a.glymora)
sys.path.insert(0, a.bbsclient)
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402

menus_dir = os.path.join(a.folder, "menus", "wwiv")
PROMPT = r"(Command\?|\[\d+\] \[[^\]\n]*\]:) *$"
PAUSED = r"\[PAUSE\]|Press any key|Hit a key|Hit any key|More\? \[Y/n/c\]"
# Commands that end the call: what they do is not compared.
LOG_OFF = {"goodbye", "fastgoodbye"}
# Commands that change the caller's record: pressed twice, so that the
# next key and the next call find it as it was.
TOGGLES = {"toggleexpert"}


def login():
    s = Session("127.0.0.1", a.port, cols=80, term="ANSI")
    rules = [(r"^NN: *$", a.user + "\r", True), (r"^PW: *$", a.password + "\r", True),
             (r"^SY: *$", a.syspw + "\r", True),
             (r"Screen size of \d+x\d+ detected\. +Use it\? *$", "y"),
             (r"More\? \[Y/n/c\] *$", "\r"), (r'Hit Enter for "USA"\s*\n?:? *$', "\r"),
             (r"Scan All Message Areas For New Messages\? *$", "n"),
             (r"\[PAUSE\]|Press any key|Hit a key", " ")]
    return s if flow.drive(s, rules, done=PROMPT + r"\Z", limit=90) else None


def cursor_line(s):
    g = s.grid()
    for r in range(g.cursor[0], 0, -1):
        if g.text(r).strip():
            return g.text(r).rstrip()
    return ""


def at_prompt(s, home=None):
    """At a menu's prompt; with `home`, the main menu's: its prompt line,
    as the login left it (each menu has a prompt of its own)."""
    line = cursor_line(s)
    if s.closed or re.search(PROMPT, line) is None:
        return False
    return home is None or line.strip() == home


# What a command asks on its way back to the menu, and the answer that
# leaves it; anything else gets Enter, then Q, then Escape.
WAY_BACK = [
    (r"More\? \[Y/n/c\]$", " "), (r"What would you like to do\?$", "Q"),
    (r"E-mail .*\?$", "n"), (r"Which \(B,n,q,\?\):$", "q"), (r"\(Q=Quit\).*$", "Q"),
    (r"Defaults:$", "Q"), (r"\? *\(?[YN]/[YN]\)?.*$|\[[YN]/[YN]\]$|\(y/N\)$", "n"),
    (r"\[PAUSE\]|Press any key|Hit a key|Hit Enter", "\r"), (r"A=Abort", "A"),
]


def words(raw):
    """The board's lines after a key, escapes and the key's echo line left out."""
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", raw).decode("cp437")
    text = re.sub(r"\|#\d|\|\d\d", "", text)
    text = re.sub(r"Time Left: \d+", "Time Left: N", text)  # a minute may pass between calls
    lines = [re.sub(r"\s+", " ", line).strip() for line in re.split(r"[\r\n]+", text)][1:]
    return [line for line in lines if line]


def press(s, key, home):
    """The first lines after the key, the answers that led back to the
    main menu, and whether they did."""
    n = len(s.raw)
    flow.press(s, key, quiet=2.0)
    first = words(bytes(s.raw[n:]))
    # A menu reached is known by its prompt: its art is glymora's now.
    first.append("(waits at %s)" % cursor_line(s).strip())
    answers = []
    fallback = iter(["\r", "Q", "\x1b", "\r", "q"])
    for _ in range(10):
        if s.closed or at_prompt(s, home):
            break
        line = cursor_line(s).strip()
        answer = next((ans for rx, ans in WAY_BACK if re.search(rx, line, re.I)), None)
        if answer is None:
            answer = next(fallback, None)
            if answer is None:
                break
        answers.append(answer)
        flow.press(s, answer, quiet=1.2)
    return first, answers, at_prompt(s, home)


def stock_keys():
    """Each single key of the stock main menu, its first item's commands."""
    items = json.load(open(os.path.join(menus_dir, "main.mnu.json"), encoding="cp437"))
    keys = {}
    for item in items["menu"]["items"]:
        key = item.get("item_key", "")
        if len(key) == 1 and key not in keys:
            keys[key] = [act.get("cmd", "").lower() for act in item.get("actions", [])]
    return keys


def session(keys):
    """Every key pressed on one call (a new one where a key left no way back)."""
    seen = {}
    s, home = None, None
    for key, cmds in keys.items():
        if LOG_OFF & set(cmds):
            seen[key] = (["(logs off: not pressed)", "(waits at -)"], [], True)
            continue
        if s is None or not at_prompt(s, home):
            if s:
                s.close()
            s = login()
            home = cursor_line(s).strip() if s else None
        if s is None:
            seen[key] = (["(no login)", "(waits at -)"], [], False)
            continue
        seen[key] = press(s, key, home)
        if TOGGLES & set(cmds):
            press(s, key, home)
    if s:
        s.close()
    return seen


def first_lines(lines):
    """What the key itself did: up to the menu shown again, three lines."""
    out = []
    for line in lines:
        if re.search(PROMPT, line) or "Main Menu" in line or line.startswith("(waits at "):
            break
        # The Pause glymora puts where the art would wipe a reply.
        if not re.search(PAUSED, line, re.I):
            out.append(line)
    return " / ".join(out[:3])[:80] or "(nothing before the menu)"


def snapshot(folder):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[path] = open(path, "rb").read()
    return files


def put_back(folder, files):
    for path in set(snapshot(folder)) - set(files):
        os.remove(path)
    for path, data in files.items():
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)


def run(cmd, cwd):
    done = subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    print("$ " + " ".join(cmd) + "   (exit code %d)" % done.returncode)
    print(done.stdout + done.stderr, end="")
    return done


def install(scratch):
    """The import, then the line it gives to make the menus, with --bbs-dir,
    then the mv that run gives for the stock main.mnu.json."""
    imported = run([a.glymora, "--import", "wwiv", menus_dir], scratch)
    made = re.search(r"Make the menus with:\s*\n\s*glymora (.*)\n", imported.stdout)
    if imported.returncode != 0 or not made:
        return False
    again = run([a.glymora] + made.group(1).split() + ["--bbs-dir=" + a.folder], scratch)
    # A step for each stock file kept, the exit code 3.
    for took in re.finditer(r"to take glymora's: mv (\S+) (\S+)",
                            re.sub(r"\s+", " ", again.stdout)):
        shutil.move(took.group(1), took.group(2))
    return again.returncode in (0, 3)


keys = stock_keys()
before = snapshot(os.path.join(a.folder, "menus"))
if '"glymora-hash:' in before.get(os.path.join(menus_dir, "main.mnu.json"), b"").decode("cp437"):
    sys.exit("%s/main.mnu.json is glymora's already: put the stock one back first" % menus_dir)
stock = session(keys)
if a.stock_only:
    for key, (lines, answers, back) in stock.items():
        print("%s  %r  back=%s  %s" % (key, lines[:6], back, answers))
    sys.exit(0)
scratch = tempfile.mkdtemp()
try:
    imported = session(keys) if install(scratch) else {}
finally:
    put_back(os.path.join(a.folder, "menus"), before)
    shutil.rmtree(scratch)

print("\n| key | stock | after the import | same? | way back, stock / after |\n"
      "| --- | --- | --- | --- | --- |")
differ = 0
for key in keys:
    was, now = stock[key], imported.get(key, (["(not installed)", "(waits at -)"], [], False))
    if "menu" in keys[key]:
        shown = ["the menu with the prompt " + seen[0][-1][10:-1] for seen in (was, now)]
    else:
        shown = [first_lines(was[0]), first_lines(now[0])]
    same = shown[0] == shown[1] and was[2] == now[2]
    differ += not same
    if not now[2]:
        shown[1] += " [menu not back]"
    way = " / ".join(",".join(repr(x) for x in seen[1]) or "-" for seen in (was, now))
    print("| %s | %s | %s | %s | %s |" % (key, shown[0].replace("|", "/"),
                                          shown[1].replace("|", "/"), "yes" if same else "no",
                                          way))
print("%d of %d keys differ" % (differ, len(keys)) if differ else "every key as before")
sys.exit(1 if differ else 0)
