#!/usr/bin/env python3
"""A caller's whole session on a running Synchronet through glymora's menus.

Installs the example menus MAIN, FILES and DOORS with their .KEYS as
GLYMORA.DOC's Synchronet guide says, and logs in with the scripted caller:

  * every key of every menu: the action's screen, its reply there to read
    (the board waits for a key before it clears the screen), the menu back
    after it, and every sub-menu's way back; a menu no other leads to is
    tried as a command shell of its own; goodbye last, answered yes;
  * the stock shell's screen is still its own;
  * hot spots: a caller without a mouse gets the very bytes of the
    --no-hotspots art, and with mouse reporting a click on a label runs its
    key;
  * a 40-column caller gets main.40col.ans (--layout=narrow);
  * glymora's --lightbar shells: the first choice lit, every cursor key
    from every choice (the bytes each move costs, no clear), Enter on every
    choice and every hotkey, the bar lit where it was once the menu is back;
  * door CODE, on a scratch menu: a program the board has runs, a code it
    lacks shows the placeholder.

Then it prints the session table: the key, what the board did, whether the
menu came back, the way back. Everything it changed is put back at the end.
It builds, fetches and starts nothing; CI does not run it.

  synchronet_session.py SBBS_DIR [--port 2325] --glymora BIN --bbsclient DIR

The guide's steps, scripted: the art into SBBS_DIR/mods/text/menu/glymora/,
the shells moved to SBBS_DIR/mods/; SCFG's Command Shells entry written as
SCFG writes it into ctrl/main.ini (src/sbbs3/scfgsave.c:273-279), then
ctrl/recycle touched as SCFG does on saving (scfgsave.c:1139-1156), which
makes the terminal server read its configuration again when idle
(src/sbbs3/main.cpp:5672-5694); the caller's shell is the user record's
field, set with jsexec as user.command_shell (src/sbbs3/js_user.cpp:
641-643). For the run the caller is also exempt from his level's limit of
calls a day (exemption L, src/sbbs3/logon.cpp:309-310): a run makes some
fifteen. The shells, the art, ctrl/main.ini and the caller's shell,
settings and exemptions are put back, the board made to read its
configuration again, and ctrl/recycle removed unless it was there."""
import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder", help="the board's folder: ctrl/, exec/, mods/")
ap.add_argument("--port", type=int, default=2325)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="Glytest")
ap.add_argument("--password", default="glypass1")
a = ap.parse_args()
a.glymora = os.path.abspath(a.glymora)
sys.path.insert(0, a.bbsclient)
from bbsclient import Session  # noqa: E402
sys.path.insert(0, os.path.join(a.bbsclient, "vt"))
import vtlib  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
examples = os.path.join(here, "..", "..", "examples")
board = os.path.abspath(a.folder)
ctrl, mods = os.path.join(board, "ctrl"), os.path.join(board, "mods")
art_dir = os.path.join(mods, "text", "menu", "glymora")
main_ini = os.path.join(ctrl, "main.ini")
MENUS = ["MAIN", "FILES", "DOORS"]
results, table = [], []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok and screen:
        print(screen)
    return ok


def jsexec(script, *args):
    """A script run by the board's jsexec, with its configuration."""
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as f:
        f.write(script)
    try:
        run = subprocess.run([os.path.join(board, "exec", "jsexec"), "-n", "-c" + ctrl, f.name,
                              *args], capture_output=True, text=True, cwd=os.path.join(board, "exec"))
    finally:
        os.remove(f.name)
    if run.returncode != 0:
        raise RuntimeError("jsexec: " + run.stdout + run.stderr)
    return run.stdout.strip()


USER = """var u;
for (var n = 1; n <= system.lastuser && !u; n++)
	if (new User(n).alias.toLowerCase() == argv[0].toLowerCase()) u = new User(n);
if (argv.length > 1) {
	u.command_shell = argv[1];
	u.settings = Number(argv[2]);
	u.security.exemptions = Number(argv[3]);
}
print(u.command_shell + " " + (u.settings >>> 0) + " " + (u.security.exemptions >>> 0));"""
USER_MOUSE = 1 << 31  # exec/load/userdefs.js:35
UFLAG_L = 1 << 11  # userdefs.js:82: no limit of logons a day (src/sbbs3/logon.cpp:309-310)


def user_record(shell=None, settings=None, exemptions=None):
    """The caller's shell, settings and exemptions as the user record holds
    them, after setting the shell (and what is given of the rest; what is
    not, as for the session) when a shell is given."""
    change = []
    if shell is not None:
        change = [shell, str(during[1] if settings is None else settings),
                  str(during[2] if exemptions is None else exemptions)]
    shell, settings, exemptions = jsexec(USER, a.user, *change).split()
    return shell, int(settings), int(exemptions)


# ---- the menus -------------------------------------------------------------

def read_menu(name):
    """The title, the choices (key, label) and what NAME.KEYS binds."""
    lines = open(os.path.join(examples, name + ".DAT"), encoding="utf-8").read().split("\n")
    choices = []
    for at in range(2, len(lines) - 2, 3):
        m = re.fullmatch(r"\((.)\)", lines[at])
        if m and m.group(1) != " ":
            choices.append((m.group(1).upper(), lines[at + 1]))
    keys = {}
    path = os.path.join(examples, name + ".KEYS")
    for line in open(path, encoding="utf-8").read().split("\n") if os.path.exists(path) else []:
        line = re.sub(r"(^|\s)#.*", "", line).split()
        # A raw line for another board leaves the key to its portable line.
        if line[2:] and line[1] == "raw" and line[2] != "synchronet":
            continue
        if line[1:]:
            keys[line[0].upper()] = line[1:]
    return {"name": name, "title": lines[1], "choices": choices, "keys": keys}


menus = {name: read_menu(name) for name in MENUS}
reached = {"MAIN"}
for m in menus.values():
    for action in m["keys"].values():
        if action[0] == "menu":
            reached.add(action[1].upper())
roots = ["MAIN"] + [n for n in MENUS if n not in reached]


def install(*options):
    """The guide's steps 1 and 2: the art written into glymora's folder,
    the shells moved to mods/."""
    scratch = tempfile.mkdtemp()
    for name in MENUS:
        for ext in (".DAT", ".KEYS"):
            if os.path.exists(os.path.join(examples, name + ext)):
                shutil.copy(os.path.join(examples, name + ext), scratch)
    for name in os.listdir(art_dir):
        os.remove(os.path.join(art_dir, name))
    run = subprocess.run([a.glymora, "-q", "--board", "synchronet", "-o", art_dir, *options]
                         + [n + ".DAT" for n in MENUS], cwd=scratch, capture_output=True, text=True)
    shutil.rmtree(scratch)
    for name in MENUS:
        shutil.move(os.path.join(art_dir, name.lower() + ".js"), os.path.join(mods, name.lower() + ".js"))
    return run


# ---- the caller -------------------------------------------------------------

class Caller:
    """One call: the key sent, what the board sent back."""

    def __init__(self, cols=80):
        self.s = Session("127.0.0.1", a.port, cols=cols, term="ANSI")

    def settle(self, quiet=0.5, limit=20):
        self.s.settle(quiet, limit)

    def send(self, text, quiet=0.5, wait=8):
        """What the board sends back: its first byte within `wait` seconds,
        then until it is quiet."""
        n = len(self.s.raw)
        self.s.send(text)
        t = time.time()
        while len(self.s.raw) == n and time.time() - t < wait and not self.s.closed:
            self.s.pump(0.1)
        self.settle(quiet)
        return bytes(self.s.raw[n:])

    def text(self):
        return self.s.text().rstrip()

    def login(self, done):
        rules = [(r"^Login: *$", a.user + "\r"), (r"Password: *$", a.password + "\r"),
                 (r"Enter number of bulletin or \[Quit\]: *$", "q"), (r"\[Hit a key\]", "\r"),
                 (r"\?\s*\[?[YN]o?\]?\s*$|\(Y/n\)\s*\??\s*$|\[Yes\]|\[No\]", "n")]
        end = time.time() + 90
        while time.time() < end and not self.s.closed:
            self.settle(0.8)
            text = self.text()
            if re.search(done, text, re.M):
                return True
            for rx, reply in rules:
                if re.search(rx, text, re.I | re.M):
                    self.send(reply, 0.8)
                    break
            else:
                self.s.pump(0.5)
        return False

    def close(self):
        self.s.close()


CLEAR = re.compile(rb"\x1b\[2J|\x0c")


def wiped(chunk):
    """The text the board printed and then cleared in one go, before the
    caller could read it: what stands before a clear in one answer, but
    for an echo of what was sent."""
    m = CLEAR.search(chunk)
    if not m:
        return ""
    text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|[\x00-\x20\x7f]", b"", chunk[:m.start()])
    return text.decode("cp437")


def prompt_rx(menu):
    return re.escape(menu["title"]) + r": *\Z"


def at_menu(c, menu):
    """The menu's art and its prompt stand."""
    text = c.text()
    return bool(re.search(prompt_rx(menu), text)) and text.count(menu["title"]) >= 2


# Each action's screen on this board and the answers that lead out of it.
PAUSE = (r"\[Hit a key\]", " ")
NO = (r"\[No\] Yes *\Z|\[Yes\] No *\Z|\(y/N\)\? *\Z", "N")
ACTIONS = {
    "who": (r"Node Status|Who'?s Online", []),
    "messages": (r"Sub-board: .* or All:", [(r"or All: *\Z", "S")]),
    "mail": (r"E-mail:", [(r"E-mail: *\Z", "Q")]),
    "doors": (r"Select External Program Section|External Programs", [(r"Which, Quit or .*: *\Z", "Q")]),
    "chat": (r"Sysop is not available|Paging", []),
    "settings": (r"User Settings for", [(r"Which or \[Q\] to Quit: *\Z", "Q")]),
    "goodbye": (r"Log off\?", []),
    "files": (r"Empty directory\.|Files? Listed", []),
    "download": (r"Filespec", [(r"Filespec.*: *\Z", "\r")]),
    "upload": (r"Filename:", [(r"Filename: *\Z", "\r"), (r"Start batch upload\? ", "N")]),
    "users": (r"Users? (Listed|Online)|Name .* Number", []),
    "info": (r"Main Info:", [(r"Info: *\Z", "Q")]),
    "lastcallers": (r"Logons Today|Last Few Callers|Callers", []),
    "placeholder": (r"This choice is not set up yet\.", []),
    "door": (r"This choice is not set up yet\.", []),
}
# Where Synchronet has no command glymora writes the placeholder.
ACTIONS["bulletins"] = ACTIONS["placeholder"]


def describe(menu, key):
    action = menu["keys"].get(key)
    return " ".join(action) if action else "placeholder (no line)"


def run_action(c, menu, key, action, chunk, expect=None):
    """The action's prompts answered until the menu stands again: what the
    board did, whether its reply could be read, whether the menu is back."""
    # An action this script knows no screen of fails its check.
    screen_rx, rules = expect or ACTIONS.get(action[0] if action else "placeholder", (r"\A\b\Z", []))
    did, lost = None, wiped(chunk)
    end = time.time() + 60
    while time.time() < end and not c.s.closed:
        text = c.text()
        m = re.search(screen_rx, text, re.M)
        if m and did is None:
            did = m.group(0)
        if at_menu(c, menu):
            break
        for rx, reply in rules + [PAUSE, NO, (r"\[Quit\]: *\Z|Quit.*: *\Z", "Q")]:
            if re.search(rx, text, re.M):
                lost += wiped(c.send(reply))
                break
        else:
            c.s.pump(0.5)
    # The key's or the answer's echo is no reply.
    return did, lost if len(lost) > 4 else "", at_menu(c, menu)


def lit_cells(c):
    """Where the bar is: the rows and columns drawn blue on light grey."""
    g = c.s.grid()
    return {(r, k) for r in range(1, g.rows + 1) for k in range(1, g.cols + 1)
            if (g[r][k][1], g[r][k][2]) == (1, 7)}


def bar_items(name):
    """The bar's choices as the shell lists them, with where each cursor key
    leads."""
    text = open(os.path.join(mods, name.lower() + ".js"), encoding="latin-1").read()
    items = []
    for m in re.finditer(r'\{ key: "(.)", x: (\d+), y: (\d+), text: "((?:[^"\\]|\\.)*)".*?'
                         r'up: (\d+), down: (\d+), left: (\d+), right: (\d+) \}', text, re.S):
        key, x, y, cell = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4)
        items.append({"key": key, "cells": {(y, x + k) for k in range(len(cell))},
                      "up": int(m.group(5)), "down": int(m.group(6)),
                      "left": int(m.group(7)), "right": int(m.group(8))})
    return items


ARROWS = {"up": "\x1b[A", "down": "\x1b[B", "right": "\x1b[C", "left": "\x1b[D"}


class Bar:
    def __init__(self, c, name):
        self.c, self.items, self.at = c, bar_items(name), 0
        self.moves = []  # bytes each cursor key cost

    def where(self):
        cells = lit_cells(self.c)
        return [k for k, item in enumerate(self.items) if item["cells"] <= cells]

    def move(self, way):
        # A key that leads nowhere gets nothing back.
        got = self.c.send(ARROWS[way], 0.3, 1.5)
        self.moves.append(len(got))
        want = self.items[self.at][way]
        ok = self.where() == [want] and not CLEAR.search(got)
        self.at = want
        return ok, got

    def go(self, to):
        """The bar moved to a choice by the cursor keys, the shortest way."""
        paths, todo = {self.at: []}, [self.at]
        while todo and to not in paths:
            k = todo.pop(0)
            for way in ARROWS:
                n = self.items[k][way]
                if n not in paths:
                    paths[n] = paths[k] + [way]
                    todo.append(n)
        for way in paths.get(to, []):
            if not self.move(way)[0]:
                return False
        return self.at == to


def choose(c, menu, key, how, bars):
    """The key typed, or the bar moved onto its choice and Enter: what the
    board sent back, and what the table calls it."""
    if how != "enter":
        return c.send(key), key
    bar = bars[menu["name"]]
    at = [k for k, item in enumerate(bar.items) if item["key"] == key]
    if not at or not bar.go(at[0]):
        check(f"enter: {menu['name']}: the bar reaches {key}", False, c.s.screen())
    return c.send("\r"), "Enter on " + key


def walk(c, name, parent, how, bars):
    """Every key of a menu, a sub-menu's in turn; the way back last, and at
    the top goodbye answered yes after it. Returns the way back."""
    menu = menus[name]
    kind = {k: (menu["keys"].get(k) or ["placeholder"])[0] for k, _ in menu["choices"]}
    labels = dict(menu["choices"])
    order = [k for k, _ in menu["choices"] if kind[k] != "back"]
    order += [k for k in kind if kind[k] == "back"]
    way = "-"
    for key in order:
        action = menu["keys"].get(key)
        chunk, pressed = choose(c, menu, key, how, bars)
        row = [how, name, pressed, labels[key], describe(menu, key)]
        if kind[key] == "menu":
            sub = action[1].upper()
            ok = check(f"{how}: {name} {pressed}: the menu {sub}", at_menu(c, menus[sub]),
                       c.s.screen())
            if bars:
                bars[sub].at = 0  # its shell starts again
                check(f"{how}: {sub}: the first choice lit", bars[sub].where() == [0], c.s.screen())
            row += [f"{sub}'s screen" if ok else "?", "NO", "NONE"]
            table.append(row)
            if ok:
                row[-1] = walk(c, sub, name, how, bars)
                row[-2] = "yes" if at_menu(c, menu) else "NO"
            continue
        if kind[key] == "back":
            # At the top the shell ends and the board runs it again.
            to = menus[parent] if parent else menu
            ok = check(f"{how}: {name} {pressed}: back to {to['name']}", at_menu(c, to),
                       c.s.screen())
            table.append(row + [f"{to['name']}'s screen" + ("" if parent else ", the shell again"),
                                "yes" if ok else "NO", ""])
            if not parent and bars:
                bars[name].at = 0
            way = f"{key}: {to['name']}" if ok else "NONE"
            if parent:
                return way
            continue
        did, lost, back = run_action(c, menu, key, action, chunk)
        check(f"{how}: {name} {pressed}: {describe(menu, key)}: its screen", did is not None,
              c.s.screen())
        check(f"{how}: {name} {pressed}: its reply there to read", not lost, repr(lost))
        check(f"{how}: {name} {pressed}: the menu back", back, c.s.screen())
        if bars:
            bar = bars[name]
            check(f"{how}: {name} {pressed}: the bar lit where it was", bar.where() == [bar.at],
                  c.s.screen())
        table.append(row + [did or "?", "yes" if back else "NO", ""])
    if parent:
        check(f"{how}: {name}: a way back to {parent}", False, "no key of it is back")
        return "NONE"
    bye = [k for k in order if kind[k] == "goodbye"]
    if not bye:
        return way
    choose(c, menu, bye[0], how, bars)
    c.send("Y", 1)
    end = time.time() + 30
    while not c.s.closed and time.time() < end:
        if re.search(r"\[Hit a key\]", c.text()):
            c.send(" ", 1)
        else:
            c.s.pump(0.5)
    check(f"{how}: {name} {bye[0]}: goodbye, yes: logged off", c.s.closed, c.s.screen())
    table.append([how, name, bye[0] + ", yes", labels[bye[0]], "goodbye", "logged off", "-", ""])
    return way


# ---- the passes ---------------------------------------------------------------

def login(root, cols=80):
    c = Caller(cols)
    ok = c.login(prompt_rx(menus[root]))
    return c, ok


def set_shell(code):
    user_record(code)


def session_pass(how, lightbar):
    for root in roots:
        set_shell(root)
        c, ok = login(root)
        if not check(f"{how}: logged in, {root}'s menu shown", ok and at_menu(c, menus[root]), c.s.screen()):
            c.close()
            continue
        bars = {n: Bar(c, n) for n in MENUS} if lightbar else {}
        if lightbar:
            bar = bars[root]
            check(f"{how}: {root}: the first choice lit", bar.where() == [0], c.s.screen())
        walk(c, root, None, how, bars)
        if not c.s.closed:
            c.close()


def bar_menu(c, name, moves):
    """Every cursor key from every choice of a menu's bar, then the same for
    each menu its keys lead to, each left by its way back."""
    bar = Bar(c, name)
    bad = []
    for k in range(len(bar.items)):
        for way in ARROWS:
            if not bar.go(k):
                bad.append(f"reaching {bar.items[k]['key']}")
                continue
            ok, got = bar.move(way)
            if not ok:
                bad.append(f"{way} from {bar.items[k]['key']}: {got[:80]!r}")
    check(f"lightbar: {name}: every cursor key from every choice lights the choice it leads to,"
          " and clears nothing", not bad, "\n".join(bad))
    moves += bar.moves
    moved = [n for n in bar.moves if n]
    table.append(["lightbar", name, "cursor keys", "-", f"{len(bar.moves)} keys, {len(moved)} moved",
                  f"{min(moved)}-{max(moved)} bytes a move, no clear", "-", ""])
    for key, action in menus[name]["keys"].items():
        if action[0] != "menu":
            continue
        sub = action[1].upper()
        c.send(key)
        if not check(f"lightbar: {name} {key}: the menu {sub}", at_menu(c, menus[sub]), c.s.screen()):
            continue
        bar_menu(c, sub, moves)
        back = [k for k, v in menus[sub]["keys"].items() if v[0] == "back"]
        if back:
            c.send(back[0])


def lightbar_moves():
    moves = []
    for root in roots:
        set_shell(root)
        c, ok = login(root)
        if check(f"lightbar: logged in, {root}'s menu shown", ok, c.s.screen()):
            bar_menu(c, root, moves)
        c.close()
    return moves


def menu_bytes(c):
    """The bytes of the last menu shown: from the shell's clear on."""
    raw = bytes(c.s.raw)
    return raw[raw.rfind(b"\x1b[2J\x1b[H"):]


def hot_spots():
    """The help key shows the menu again: once from the --no-hotspots art,
    once from the art with its hot spots."""
    set_shell("MAIN")
    install("--no-hotspots")
    c, ok = login("MAIN")
    c.send("?")
    plain = menu_bytes(c)
    install()
    c.send("?")
    spots = menu_bytes(c)
    check("hot spots: without a mouse the menu is byte for byte the --no-hotspots one",
          ok and plain == spots and b"@`" not in spots, f"{len(plain)} and {len(spots)} bytes")
    c.close()
    user_record("MAIN", during[1] | USER_MOUSE)
    c, ok = login("MAIN")
    check("hot spots: with a mouse the board asks the terminal for mouse reports",
          ok and re.search(rb"\x1b\[\?100[06]h", bytes(c.s.raw)) is not None, c.s.screen())
    g = c.s.grid()
    menu = menus["MAIN"]
    who = [(k, label) for k, label in menu["choices"] if (menu["keys"].get(k) or [""])[0] == "who"]
    for key, label in who[:1]:
        # The label's word after its hotkey's box: "sers" of │U│sers.
        word = label[1:] if label[0].upper() == key else label
        spot = [(r, g.text(r).find(word) + 1) for r in range(1, g.rows + 1) if word in g.text(r)]
        r, k = spot[0]
        chunk = c.send(f"\x1b[<0;{k};{r}M\x1b[<0;{k};{r}m")
        did, lost, back = run_action(c, menu, key, menu["keys"][key], chunk)
        check(f"hot spots: a click on {label!r} at row {r}, column {k} runs {key}: "
              f"{describe(menu, key)}", did is not None and back, c.s.screen())
        table.append(["mouse", "MAIN", f"click on {word}", label, describe(menu, key),
                      did or "?", "yes" if back else "NO", ""])
    c.close()
    set_shell("MAIN")


def door_codes():
    """door CODE on this board: a program it has runs, and the menu comes
    back when it ends; for a code it lacks the caller reads the
    placeholder's words and the menu stays."""
    progs = dict(line.split(" ", 1) for line in jsexec(
        "for (var c in xtrn_area.prog) print(c + ' ' + xtrn_area.prog[c].name);").split("\n"))
    if "msweeper" not in progs:
        print("(no msweeper here: the door codes are not tried)")
        return
    scratch = tempfile.mkdtemp()
    open(os.path.join(scratch, "MAIN.DAT"), "w").write(
        "15\nDoor Codes\n(M)\nMines\nA door the board has\n(N)\nNone\nA door it lacks\n")
    open(os.path.join(scratch, "MAIN.KEYS"), "w").write("M door MSWEEPER\nN door GLYNOSUCH\n")
    for name in os.listdir(art_dir):
        os.remove(os.path.join(art_dir, name))
    run = subprocess.run([a.glymora, "-q", "--board", "synchronet", "-o", art_dir, "MAIN.DAT"],
                         cwd=scratch, capture_output=True, text=True)
    shutil.rmtree(scratch)
    shutil.move(os.path.join(art_dir, "main.js"), os.path.join(mods, "main.js"))
    menu = {"name": "MAIN", "title": "Door Codes", "keys": {"M": ["door", "MSWEEPER"],
                                                           "N": ["door", "GLYNOSUCH"]}}
    set_shell("MAIN")
    c = Caller()
    ok = check("door codes: logged in", run.returncode == 0 and c.login(prompt_rx(menu)),
               c.s.screen())
    for key, expect, did_what in (
            # Minesweeper's splash, its board and its question on the way out.
            ("M", (re.escape(progs["msweeper"]), [(r"Quit Game \(Y/N\)", "Y"),
                                                  (r"Dig +Flag +New +Quit", "Q"),
                                                  (r"Synchronet Minesweeper\s*\Z", " ")]),
             "the program ran"),
            ("N", ACTIONS["placeholder"], "the placeholder")):
        if not ok:
            break
        chunk = c.send(key, 1)
        did, lost, back = run_action(c, menu, key, menu["keys"][key], chunk, expect)
        check(f"door codes: {key} door {menu['keys'][key][1]}: {did_what}, the menu back",
              did is not None and back and not lost, c.s.screen())
        table.append(["door codes", "MAIN", key, "-", "door " + menu["keys"][key][1],
                      did or "?", "yes" if back else "NO", ""])
    c.close()


def forty_columns():
    install("--layout=narrow")
    set_shell("MAIN")
    c, ok = login("MAIN", cols=40)
    shown = [c.s.grid().text(r).rstrip() for r in range(1, 26)]
    art = open(os.path.join(art_dir, "main.40col.ans"), "rb").read()
    art = re.sub(rb"@`([^`@]*)`[^@]*@", rb"\1", art)
    g = vtlib.grid_of(art, "--cp437", "--cols", "40", "--rows", "25")
    want = [g.text(r).rstrip() for r in range(1, 26)]
    rows = [r for r in range(25) if want[r]]
    check("40 columns: the caller gets main.40col.ans", ok and all(shown[r] == want[r] for r in rows),
          c.s.screen())
    table.append(["40 columns", "MAIN", "-", "-", "log in at 40 columns", "main.40col.ans shown",
                  "yes" if ok else "NO", ""])
    c.close()


def stock_shell():
    user_record("DEFAULT")
    c = Caller()
    ok = c.login(r"Main .*: *\Z")
    check("the stock shell shows its own main menu, not glymora's art",
          ok and "Starport BBS" not in c.text(), c.s.screen())
    c.close()


def recycle():
    """The board reads its configuration again, as after SCFG saves it: it
    sees the semaphore within seconds, recycles once no node is in use, and
    listens again, which can wait a minute for the port's last connections
    to close (seen here: "ERROR 98 binding", retried every 15 seconds)."""
    path = os.path.join(ctrl, "recycle")
    open(path, "a").close()
    os.utime(path)
    time.sleep(6)
    end = time.time() + 180
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", a.port), timeout=2).close()
            return True
        except OSError:
            time.sleep(2)
    return False


# ---- the run ------------------------------------------------------------------

saved_ini = open(main_ini, "rb").read()
had_recycle = os.path.exists(os.path.join(ctrl, "recycle"))
original = during = user_record()
# Some 15 calls a run, more than a level's calls a day may allow.
during = (original[0], original[1], original[2] | UFLAG_L)
had_art_dir = os.path.isdir(art_dir)
saved = {}
for name in MENUS:
    path = os.path.join(mods, name.lower() + ".js")
    if os.path.exists(path):
        saved[path] = open(path, "rb").read()
if had_art_dir:
    for name in os.listdir(art_dir):
        saved[os.path.join(art_dir, name)] = open(os.path.join(art_dir, name), "rb").read()
os.makedirs(art_dir, exist_ok=True)  # the guide's mkdir -p
moves = []
try:
    run = install()
    print(run.stderr, end="")
    check("glymora wrote the menus and their shells", run.returncode == 0)
    with open(main_ini, "ab") as f:
        for root in roots:
            f.write(f"[shell:{root}]\n\tname=Glymora {root}\n\tars=\n\tsettings=0\n".encode())
    check("the board read its configuration again", recycle())
    stock_shell()
    session_pass("plain", False)
    door_codes()
    hot_spots()
    forty_columns()
    run = install("--lightbar")
    check("glymora wrote the lightbar shells", run.returncode == 0)
    moves = lightbar_moves()
    session_pass("enter", True)
    session_pass("hotkey", True)
finally:
    for name in MENUS:
        path = os.path.join(mods, name.lower() + ".js")
        if os.path.exists(path) and path not in saved:
            os.remove(path)
    if os.path.isdir(art_dir):
        shutil.rmtree(art_dir)
    if had_art_dir:
        os.makedirs(art_dir)
    for path, data in saved.items():
        open(path, "wb").write(data)
    open(main_ini, "wb").write(saved_ini)
    user_record(original[0])
    back = recycle()
    # One call more, on the board as it was, before the caller's own limit
    # of calls a day is his again.
    after = Caller()
    ok = back and after.login(r"Main .*: *\Z")
    check("put back: the stock shell's own screen after the session",
          ok and "Starport BBS" not in after.text(), after.s.screen())
    after.close()
    user_record(*original)
    if not had_recycle:  # the semaphore seen, the board read again
        os.remove(os.path.join(ctrl, "recycle"))
check("put back: the user's shell, settings and exemptions", user_record() == original)

print("\nthe session, as the board ran it:")
widths = [10, 6, 16, 14, 26, 34, 5, 14]
print(" | ".join(h.ljust(w) for h, w in zip(
    ["pass", "menu", "key", "choice", "action", "what the board did", "back", "way back"], widths)))
for row in table:
    print(" | ".join(str(v)[:w].ljust(w) for v, w in zip(row, widths)))
moved = [n for n in moves if n]
if moved:
    print(f"\nbytes a cursor key that moves the bar costs: {min(moved)} to {max(moved)}, "
          f"{sum(moved) / len(moved):.0f} on average ({len(moved)} moves; "
          f"{len(moves) - len(moved)} keys that lead nowhere sent nothing)")
failed = [w for w, ok in results if not ok]
print("%d of %d checks failed" % (len(failed), len(results)) if failed else "all checks passed")
sys.exit(1 if failed else 0)
