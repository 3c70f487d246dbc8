#!/usr/bin/env python3
"""A caller's whole session on a running WWIV with the example menus:
installs MAIN, FILES and DOORS with their .KEYS as GLYMORA.DOC's WWIV
guide says (the stock main.msg and main.mnu.json copied, glymora run with
--bbs-dir and --layout=narrow, the mv its steps give, a chain for each
door CODE they name), logs in and presses every key of every menu the
main menu leads to. For each key it checks what the board did, that its
reply could be read (the board waited for a key with it on screen, or
showed it under the menu), that the menu came back after it, and that
every menu under the main one leads back to the menu it was reached from;
a 40-column caller is shown the .40.ans screens, an 80-column one the
.80.ans ones. Then it undoes it all as the guide says and checks that
menus/ is as it was. It prints the session as a table, and puts back
everything it changed. It builds, fetches and starts nothing; CI does not
run it.

  wwiv_session.py BBS_DIR [--port 2323] --glymora BIN --bbsclient DIR [--examples DIR]

The user (a sysop, so WWIV asks the system password at SY:) is asked NN:,
PW:, SY:. A caller whose screen size differs from the one on record is
asked whether to use it: the 40-column call says yes, and the 80-column
call after it says yes again, which leaves the record at 80 columns."""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder", help="the BBS folder (menus/, data/ and gfiles/ in it)")
ap.add_argument("--port", type=int, default=2323)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--examples", help="the datafiles and .KEYS (the repository's examples/)")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default="glypass1")
ap.add_argument("--syspw", default="SYSOP")
a = ap.parse_args()
sys.path.insert(0, a.bbsclient)
sys.path.insert(0, os.path.join(a.bbsclient, "vt"))
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402
import vtlib  # noqa: E402

examples = a.examples or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                      "examples")
menus_dir = os.path.join(a.folder, "menus", "wwiv")
chains_file = os.path.join(a.folder, "data", "chains.json")
# A chain run writes the list again in both forms (sdk/chains.cpp:161-165).
chain_files = [os.path.join(a.folder, "data", "chains." + ext) for ext in ("json", "dat", "reg")]
MENUS = ("MAIN", "FILES", "DOORS")
results = []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok and screen:
        print(screen)
    return ok


# ---- the examples -----------------------------------------------------------

def read_datafile(name):
    """The menu's title and hotkeys, upper-cased as WWIV reads them."""
    text = open(os.path.join(examples, name + ".DAT"), encoding="cp437").read()
    lines = text.replace("\r", "").split("\n")
    keys = [line[1].upper() for line in lines[2::3] if len(line) > 2 and line[1].strip()]
    return lines[1].strip(), keys


def read_keys(name):
    """Key -> (action, argument) from NAME.KEYS, as far as this session needs."""
    path = os.path.join(examples, name + ".KEYS")
    bound = {}
    if not os.path.exists(path):
        return bound
    for line in open(path, encoding="utf-8"):
        line = re.sub(r"(^|[ \t])#.*", "", line.rstrip("\n")).strip()
        if not line:
            continue
        key, _, rest = line.partition(" ")
        action, _, argument = rest.strip().partition(" ")
        bound[key.replace("\\", "")[:1].upper()] = (action, argument.strip())
    return bound


titles, hotkeys, bindings = {}, {}, {}
for menu in MENUS:
    titles[menu], hotkeys[menu] = read_datafile(menu)
    bindings[menu] = read_keys(menu)
doors = sorted({arg for menu in MENUS for act, arg in bindings[menu].values() if act == "door"})


# ---- install and put back, as the guide says ------------------------------

def snapshot(folder):
    """Every file under the folder, by its path, with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[path] = open(path, "rb").read()
    return files


def put_back(folder, files):
    """The folder as `files` has it: others removed, these rewritten."""
    for path in set(snapshot(folder)) - set(files):
        os.remove(path)
    for path, data in files.items():
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)


def unwrapped(text):
    return re.sub(r"\s+", " ", text)


def install(stock, chains_before):
    """The guide's steps: the copies kept, glymora with --bbs-dir, the mv
    its steps give, a chain for each door code they name."""
    for name in ("main.msg", "main.mnu.json"):
        shutil.copy(os.path.join(menus_dir, name), stock)
    scratch = tempfile.mkdtemp()
    for menu in MENUS:
        for ext in (".DAT", ".KEYS"):
            if os.path.exists(os.path.join(examples, menu + ext)):
                shutil.copy(os.path.join(examples, menu + ext), scratch)
    command = [a.glymora, "--board", "wwiv", "--layout=narrow", "--bbs-dir=" + a.folder]
    run = subprocess.run(command + [m + ".DAT" for m in MENUS], cwd=scratch,
                         stdin=subprocess.DEVNULL, capture_output=True, text=True)
    print(run.stdout + run.stderr, end="")
    said = unwrapped(run.stdout)
    # Over the stock main.mnu.json the run exits with 3 and gives the mv.
    took = re.search(r"to take glymora's: mv (\S+) (\S+)", said)
    check("glymora wrote the menus, the stock main.mnu.json kept (exit code %d)" %
          run.returncode, run.returncode == 3 and took is not None)
    if took:
        shutil.move(took.group(1), took.group(2))
    asked = re.search(r"No chain has the description (.*?): WWIV runs", said)
    missing = [c for c in doors if c.upper() not in [d.get("description", "").upper()
                                                     for d in chains_before]]
    check("its steps name the doors no chain runs: %s" % (", ".join(missing) or "none"),
          sorted(asked.group(1).split(", ") if asked else []) == missing)
    if doors:
        # As the chain editor saves it: each door CODE's chain described CODE.
        chains = chains_before + [
            {"filename": "echo The door %s ran.; sleep 1" % code, "description": code,
             "exec_mode": "STDIO", "dir": "bbs", "ansi": False, "local_only": False,
             "multi_user": False, "acs": "", "regby": [], "usage": 0,
             "local_console_cp437": False, "pause": False} for code in missing]
        with open(chains_file, "w") as f:
            json.dump({"version": 1, "chains": chains}, f, indent=4)
        again = subprocess.run([a.glymora, "-n"] + command[1:] + [m + ".DAT" for m in MENUS],
                               cwd=scratch, stdin=subprocess.DEVNULL, capture_output=True,
                               text=True)
        check("with the chains, glymora -n asks for none",
              "no chain has the description" not in again.stderr)
    shutil.rmtree(scratch)
    return took is not None


def undo(stock):
    """The guide's undoing: the copies back, glymora's files removed."""
    for name in ("main.msg", "main.mnu.json"):
        shutil.copy(os.path.join(stock, name), menus_dir)
    for pattern in ("main.ans", "main.40.*", "main.80.*", "main.mnu.json.new", "notset.msg",
                    "files.*", "doors.*", ".glymora.lock"):
        for path in glob.glob(os.path.join(menus_dir, pattern)):
            os.remove(path)


# ---- the caller -------------------------------------------------------------

PROMPT = r"(Command\?|\[\d+\] \[[^\]\n]*\]:) *$"


def login(cols):
    s = Session("127.0.0.1", a.port, cols=cols, term="ANSI")
    rules = [(r"^NN: *$", a.user + "\r", True), (r"^PW: *$", a.password + "\r", True),
             (r"^SY: *$", a.syspw + "\r", True),
             (r"Screen size of \d+x\d+ detected\. +Use it\? *$", "y"),
             (r"More\? \[Y/n/c\] *$", "\r"), (r'Hit Enter for "USA"\s*\n?:? *$', "\r"),
             (r"Scan All Message Areas For New Messages\? *$", "n"),
             (r"\[PAUSE\]|Press any key|Hit a key", " ")]
    ok = flow.drive(s, rules, done=PROMPT + r"\Z", limit=90)
    return s if ok else None


def cursor_line(s):
    """The line the board waits on: the cursor's, or the last one above it
    with words, where a question ends with its line."""
    g = s.grid()
    for r in range(g.cursor[0], 0, -1):
        if g.text(r).strip():
            return g.text(r).rstrip()
    return ""


def at_menu(s, menu):
    return titles[menu] in s.text() and re.search(PROMPT, cursor_line(s)) is not None


def art_rows(path, cols):
    g = vtlib.grid_of(open(path, "rb").read(), "--cp437", "--cols", str(cols), "--rows", "25",
                      "--nul", "ignore")
    rows = [g.text(r).rstrip() for r in range(1, g.rows + 1)]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def shows_art(s, menu, cols):
    """The screen is the menu's art for this width, row for row."""
    wanted = art_rows(os.path.join(menus_dir, "%s.%d.ans" % (menu.lower(), cols)), cols)
    return s.lines()[:len(wanted)] == wanted


# What the board asks on the way back to the menu, and the answer that
# leaves it: the last line, where the cursor waits.
WAY_BACK = [
    (r"More\? \[Y/n/c\]$", " ", "a key at More?"),
    (r"What would you like to do\?$", "Q", "Q (quit back to the BBS)"),
    (r"Log Off\?$", "n", "n at Log Off?"),
    (r"E-mail .*\?$", "n", "n at E-mail the sysop?"),
    (r"Which \(B,n,q,\?\):$", "q", "q at Which (B,n,q)?"),
    (r"Hang up after transfer\?$", "n", "n at Hang up after transfer?"),
    (r"Protocol \(\?=list\) :$", "q", "q at Protocol"),
    (r"File mask:$", "\r", "Enter at File mask"),
    (r"^ *\d+$", "\r", "Enter at the list of files"),
    (r"Defaults:$", "Q", "Q at Defaults"),
    (r"New message scan in all conferences\?$", "n", "n at all conferences?"),
    (r"Which chain.*:$|Chain.*\(Q=Quit\).*$|\(Q=Quit\).*\?$", "Q", "Q at the chains"),
]


def reply_lines(raw, at_menu_now):
    """The board's words after a key, without escapes: from the line after
    the one the key was typed on (its echo), and, when the menu is back
    already, up to where its art cleared the screen."""
    if at_menu_now:
        raw = raw[:raw.rfind(b"\x1b[2J")] if b"\x1b[2J" in raw else b""
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", raw).decode("cp437")
    lines = [line.strip() for line in re.split(r"[\r\n]+", text)][1:]
    return [line for line in lines if line]


def press(s, key, back_to):
    """Presses the key and answers what the board asks until the menu
    `back_to` is shown: (the board's words, those the menu wiped before
    they could be read, back at the menu, the answers given)."""
    n = len(s.raw)
    flow.press(s, key, quiet=1.2)
    waits = not at_menu(s, back_to)  # with the reply on screen
    reply = reply_lines(bytes(s.raw[n:]), not waits)
    lost = [] if waits else reply or ["(nothing shown)"]
    said = list(reply)
    answers = []
    for _ in range(12):
        if s.closed or at_menu(s, back_to):
            break
        line = cursor_line(s).strip()
        for rx, answer, told in WAY_BACK:
            if re.search(rx, line, re.I):
                answers.append(told)
                n = len(s.raw)
                flow.press(s, answer, quiet=1.2)
                back = at_menu(s, back_to)
                words = reply_lines(bytes(s.raw[n:]), back)
                said += words
                if back:
                    lost += words
                break
        else:
            answers.append("stuck at %r" % line)
            break
    said = [line for line in said if not re.match(r"More\? \[Y/n/c\]", line)]
    return said, lost, not s.closed and at_menu(s, back_to), answers


# ---- the session --------------------------------------------------------------

table = []  # (menu, key, action, what the board did, reply readable, menu back, way back)


def row(menu, key, action, did, readable, back, way):
    table.append((menu, key, action, did, readable, back, way))


def action_of(menu, key):
    act, arg = bindings[menu].get(key, ("", ""))
    return (act + " " + arg).strip() or "(none: the placeholder)"


class Caller:
    """One caller, logged in again where a key leaves no way on."""

    def __init__(self, cols):
        self.cols = cols
        self.s = login(cols)
        self.path = ["MAIN"]  # the menus from MAIN to where the caller is

    def again(self, path):
        """A new call, led to the menu at the end of `path` by its keys."""
        if self.s:
            self.s.close()
        self.s = login(self.cols)
        self.path = ["MAIN"]
        for menu in path[1:]:
            key = next(k for k, (act, arg) in bindings[self.path[-1]].items()
                       if act == "menu" and arg.upper() == menu)
            flow.press(self.s, key, quiet=1.2)
            self.path.append(menu)
        return self.s is not None and at_menu(self.s, path[-1])


def walk(c, menu, visited):
    """Every key of `menu`, the caller at it; the key back last."""
    visited.add(menu)
    keys = hotkeys[menu]
    back_keys = [k for k in keys if bindings[menu].get(k, ("",))[0] == "back"]
    for key in [k for k in keys if k not in back_keys]:
        act, arg = bindings[menu].get(key, ("", ""))
        here = list(c.path)
        if act == "menu" and arg.upper() in titles:
            sub = arg.upper()
            flow.press(c.s, key, quiet=1.2)
            shown = at_menu(c.s, sub)
            row(menu, key, action_of(menu, key), "the %s menu" % sub if shown else "not the menu",
                "-", "-", "")
            check("%s %s: the %s menu" % (menu, key, sub), shown, c.s.screen())
            if not shown:
                c.again(here)
                continue
            c.path.append(sub)
            if sub in visited:
                leave(c, sub)
            else:
                walk(c, sub, visited)
        else:
            reply, lost, back, way = press(c.s, key, menu)
            did = " / ".join(reply[:3])[:90] or "(nothing shown)"
            row(menu, key, action_of(menu, key), did,
                "yes" if not lost else "no: " + " / ".join(lost)[:60], back, ", ".join(way))
            check("%s %s (%s): its reply can be read" % (menu, key, action_of(menu, key)),
                  not lost, c.s.screen())
            check("%s %s: the menu back" % (menu, key), back, c.s.screen())
            if not back:
                c.again(here)
    leave(c, menu)


def leave(c, menu):
    """The menu's key back, to the menu it was reached from."""
    if len(c.path) < 2:
        return
    parent = c.path[-2]
    back_keys = [k for k in hotkeys[menu] if bindings[menu].get(k, ("",))[0] == "back"]
    if not back_keys:
        check("%s leads back to %s" % (menu, parent), False)
        row(menu, "-", "no key back", "-", "-", "no", "a new call")
        c.again(c.path[:-1])
        return
    key = back_keys[0]
    flow.press(c.s, key, quiet=1.2)
    back = at_menu(c.s, parent)
    row(menu, key, action_of(menu, key), "the %s menu" % parent if back else "not the menu",
        "-", back, key)
    check("%s leads back to %s with %s" % (menu, parent, key), back, c.s.screen())
    c.path.pop()
    if not back:
        c.again(c.path)


def goodbye(c):
    """The main menu's goodbye, this time to the end: whether the board hung
    up. A caller with no goodbye key just hangs up."""
    keys = [k for k in hotkeys["MAIN"] if bindings["MAIN"].get(k, ("",))[0] == "goodbye"]
    if not keys or not c.s:
        if c.s:
            c.s.close()
        return False
    flow.press(c.s, keys[0], quiet=1.2)
    line = cursor_line(c.s)
    flow.press(c.s, "O" if "What would you like to do" in line else "y", quiet=1.2)
    c.s.settle(2, 15)
    return c.s.closed


def reached():
    """The menus the main menu leads to, by its keys and theirs."""
    seen, todo = {"MAIN"}, ["MAIN"]
    while todo:
        for act, arg in bindings[todo.pop()].values():
            if act == "menu" and arg.upper() in titles and arg.upper() not in seen:
                seen.add(arg.upper())
                todo.append(arg.upper())
    return seen


def narrow_call():
    """A 40-column caller: each menu's 40-column screen."""
    c = Caller(40)
    if not check("a 40-column caller logs in", c.s is not None):
        return
    check("40 columns: MAIN shows main.40.ans", shows_art(c.s, "MAIN", 40), c.s.screen())
    for key, (act, arg) in bindings["MAIN"].items():
        sub = arg.upper()
        if act != "menu" or sub not in titles:
            continue
        flow.press(c.s, key, quiet=1.2)
        check("40 columns: %s shows %s.40.ans" % (sub, sub.lower()), shows_art(c.s, sub, 40),
              c.s.screen())
        back = [k for k in hotkeys[sub] if bindings[sub].get(k, ("",))[0] == "back"]
        if not back:
            c.again(["MAIN"])
            continue
        flow.press(c.s, back[0], quiet=1.2)
        if not at_menu(c.s, "MAIN"):
            c.again(["MAIN"])
    goodbye(c)


def wide_call():
    c = Caller(80)
    if not check("an 80-column caller logs in", c.s is not None):
        return
    check("80 columns: MAIN shows main.80.ans", shows_art(c.s, "MAIN", 80), c.s.screen())
    walk(c, "MAIN", set())
    for menu in MENUS:
        check("%s is reached from MAIN" % menu, menu in reached())
    keys = [k for k in hotkeys["MAIN"] if bindings["MAIN"].get(k, ("",))[0] == "goodbye"]
    if keys:
        off = goodbye(c)
        check("MAIN %s, goodbye to the end: logged off" % keys[0], off)
        row("MAIN", keys[0], "goodbye, to the end", "logged off" if off else "still on", "-",
            "-", "O (log off)")
    elif c.s:
        c.s.close()


menus_before = snapshot(os.path.join(a.folder, "menus"))
chain_files_before = {p: open(p, "rb").read() for p in chain_files if os.path.exists(p)}
chains_before = (json.load(open(chains_file)).get("chains", []) if os.path.exists(chains_file)
                 else [])
stock = tempfile.mkdtemp()
if '"glymora-hash:' in open(os.path.join(menus_dir, "main.mnu.json")).read():
    sys.exit("%s/main.mnu.json is glymora's already: put the stock one back first" % menus_dir)
try:
    if install(stock, chains_before):
        narrow_call()
        wide_call()
finally:
    undo(stock)
    check("undone as the guide says, menus/ is as it was",
          snapshot(os.path.join(a.folder, "menus")) == menus_before)
    # Whatever the undoing left, and the chains added: as they were.
    put_back(os.path.join(a.folder, "menus"), menus_before)
    for path in chain_files:
        if path in chain_files_before:
            with open(path, "wb") as f:
                f.write(chain_files_before[path])
        elif os.path.exists(path):
            os.remove(path)
    shutil.rmtree(stock)

print()
print("| menu | key | action | what the board did | reply read | menu back | the way back |")
print("| --- | --- | --- | --- | --- | --- | --- |")
for menu, key, act, did, readable, back, way in table:
    yes = {True: "yes", False: "no"}
    print("| %s | %s | %s | %s | %s | %s | %s |" % (menu, key, act, did.replace("|", "/"),
                                                   yes.get(readable, readable),
                                                   yes.get(back, back), way))
failed = [w for w, ok in results if not ok]
print("%d of %d checks failed" % (len(failed), len(results)) if failed else "all checks passed")
sys.exit(1 if failed else 0)
