#!/usr/bin/env python3
"""A caller's whole session through glymora's menus on a running ENiGMA½.

Installs the examples MAIN, FILES and DOORS with their .KEYS as
GLYMORA.DOC's ENiGMA½ steps say: glymora --bbs-dir into the board, then
the lines its run prints added where it says (the includes, the login's
next:), those steps checked against the guide's; with --flat the -o
steps instead, the lines to type taken from the guide (the includes, the
mainMenu entry). A door's block is the guide's. It waits for the board to
be restarted, then logs in as a CP437 caller and as a UTF-8 caller and
presses every key of every menu: the action's screen must show, stay
readable until the caller goes on, and give the menu back; every sub-menu
must lead back. With --lightbar the menus are glymora's lightbar:
the first choice lit, every cursor key from every choice lighting the
choice the art puts there and repainting those two label cells and
nothing else (the bytes of each move are counted), Enter and every hot key
running their choice. Everything it changed is put back at the end.

  enigma_session.py ENIGMA_DIR [--port 8888] --glymora BIN --bbsclient DIR [--lightbar]
                    [--flat] [--examples DIR] [--no-restart] [--table FILE]

It builds, fetches and starts nothing, and CI does not run it. ENiGMA½
keeps every menu block it has read until it starts again, so the script
waits, after installing, for the operator to restart the board (the port
closing and opening again); --no-restart skips that for a board started
after the install. Restart it once more afterwards: it still holds
glymora's blocks."""
import argparse
import glob
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left beside the caller's scripts

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder", help="the board's folder (config/, art/, mods/)")
ap.add_argument("--port", type=int, default=8888)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default="glypass123")
ap.add_argument("--lightbar", action="store_true")
ap.add_argument("--flat", action="store_true",
                help="install by the guide's -o steps, not by --bbs-dir's")
ap.add_argument("--no-restart", action="store_true",
                help="the board was started after the install: do not wait for a restart")
ap.add_argument("--examples", help="the datafiles and .KEYS to install (default: examples/)")
ap.add_argument("--table", help="also write the session table to this file")
a = ap.parse_args()
a.glymora = os.path.abspath(a.glymora)
sys.path.insert(0, a.bbsclient)
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402

HOST = "127.0.0.1"
here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "..", "..")
examples = os.path.abspath(a.examples) if a.examples else os.path.join(source, "examples")
art_folder = os.path.join(a.folder, "art", "general")
menus_folder = os.path.join(a.folder, "config", "menus")
mods_folder = os.path.join(a.folder, "mods")
results, table = [], []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok and screen:
        print(screen)
    return ok


# ---- the menus, as the datafiles and their KEYS say ----------------------

class Menu:
    def __init__(self, name):
        self.name = name
        lines = open(os.path.join(examples, name + ".DAT"), encoding="utf-8").read().split("\n")
        self.title = lines[1].strip()
        self.items = [(lines[k][1:2].upper(), lines[k + 1].strip())
                      for k in range(2, len(lines) - 1, 3) if lines[k][1:2].strip()]
        self.keys = {}
        path = os.path.join(examples, name + ".KEYS")
        for line in open(path, encoding="utf-8") if os.path.exists(path) else []:
            line = re.sub(r"(^|\s)#.*", "", line).strip()
            if line:
                key, *action = line.split()
                self.keys[key.upper()] = action
        self.block = "glymora" + name[:1] + name[1:].lower()

    def action(self, key):
        """The action word and its argument; the placeholder where the board
        has no command for it."""
        words = self.keys.get(key, [])
        if not words or words[0] == "bulletins" or (words[0] == "raw" and words[1] != "enigma"):
            return ["placeholder"]
        return words


menus = {name: Menu(name) for name in ("MAIN", "FILES", "DOORS")}
doors = sorted({m.keys[k][1] for m in menus.values() for k in m.keys if m.keys[k][0] == "door"})
# The menus no key leads to: the first follows the login, or (--flat) each
# is reached from the board's mainMenu.
reached = {w[1] for m in menus.values() for w in m.keys.values() if w[0] == "menu"}
entries = [m for name, m in menus.items() if name not in reached]
entries = entries if a.flat else entries[:1]

# ---- the guide's lines ---------------------------------------------------

doc = open(os.path.join(source, "GLYMORA.DOC"), encoding="utf-8").read().split("\n")
section = doc.index("ENIGMA\u00bd")
section = doc[section:section + next(k for k, line in enumerate(doc[section + 1:], 1)
                                     if line[:1].isalpha())]


def guide_block(first):
    """The guide's lines from the one that is `first` to the one that
    closes it at its indentation, as typed: that indentation taken off."""
    start = next(k for k, line in enumerate(section) if line.strip() == first)
    indent = len(section[start]) - len(section[start].lstrip())
    end = next(k for k in range(start + 1, len(section)) if section[k] == " " * indent + "]"
               or section[k] == " " * indent + "}")
    return [line[indent:] for line in section[start:end + 1]]


include_lines = [line.strip() for line in guide_block("includes: [") if "art/general" in line]
entry_line = next(line.strip() for line in section if 'action: "@menu:glymoraMain"' in line)
door_block = guide_block("doorLORD: {")
# The steps the --bbs-dir run prints, as the guide shows them: its words
# from "Next:" to the restart, its lines wrapped elsewhere.
steps_at = next(k for k, line in enumerate(section) if line.strip() == "Next:")
guide_steps = " ".join(section[steps_at:next(k for k in range(steps_at, len(section))
                                             if "until the board starts again." in section[k])
                                  + 1]).split()


# ---- installing and putting back ----------------------------------------

saved, kept = {}, {}


def keep(path):
    if path not in saved:
        saved[path] = open(path, "rb").read() if os.path.exists(path) else None


def tree(folder):
    return {os.path.join(root, name) for root, dirs, files in os.walk(folder)
            for name in dirs + files}


def keep_folder(folder):
    """Every file in it as it is, and nothing added to it kept."""
    kept[folder] = tree(folder)
    for path in kept[folder]:
        if os.path.isfile(path) and not os.path.islink(path):
            keep(path)


def printed_steps(out):
    """The run's steps: each one's text and the lines it gives to add."""
    steps = []
    for line in out[out.index("\nNext:\n") + 7:].splitlines():
        if re.match(r"  \d+\. ", line):
            steps.append([line.split(". ", 1)[1], []])
        elif line.startswith(" " * 9):
            steps[-1][1].append(line.strip())
        elif line.startswith(" " * 5):
            steps[-1][0] += " " + line.strip()
    return steps


def add_lines(path, after, lines, within=""):
    """The lines typed in after the first `after` (that follows `within`)
    in the file, one a line."""
    keep(path)
    text = open(path, encoding="utf-8").read()
    at = text.index(after, text.index(within)) + len(after)
    open(path, "w", encoding="utf-8").write(text[:at] + "".join("\n\t\t" + line
                                                                for line in lines) + text[at:])


def install_into_board(scratch):
    """glymora --bbs-dir, then its steps done as it prints them."""
    for folder in (art_folder, menus_folder, mods_folder):
        keep_folder(folder)
    args = [a.glymora, "--board", "enigma", "--utf8", "--bbs-dir", a.folder] + \
        (["--lightbar"] if a.lightbar else []) + [m.name + ".DAT" for m in menus.values()]
    run = subprocess.run(args, cwd=scratch, capture_output=True, text=True,
                         stdin=subprocess.DEVNULL)
    print(run.stderr, end="")
    if not check("glymora wrote the menus and their definitions into the board",
                 run.returncode == 0 and "\nNext:\n" in run.stdout, run.stdout):
        return
    [main_file] = glob.glob(os.path.join(menus_folder, "*-main.hjson"))
    board = os.path.basename(main_file)[:-len("-main.hjson")]
    shown = run.stdout[run.stdout.index("\nNext:\n"):]
    shown = shown.replace(os.path.abspath(a.folder) + "/", "/enigma-bbs/").replace(board, "myboard")
    check("the run's steps are the guide's", shown.split() == guide_steps, shown)
    for text, lines in printed_steps(run.stdout):
        if "Add to the includes" in text:
            add_lines(re.search(r"(/\S+-main\.hjson)", text).group(1), "includes: [", lines)
        elif "change next: mainMenu" in text:
            path = re.search(r"(/\S+-login\.hjson)", text).group(1)
            keep(path)
            body = open(path, encoding="utf-8").read()
            at = body.index("next: mainMenu", body.index("fullLoginSequenceUserStats: {"))
            open(path, "w", encoding="utf-8").write(body[:at] + lines[0] +
                                                    body[at + len("next: mainMenu"):])


def install_flat(scratch):
    """The -o steps: the art and the definitions into art/general, the
    includes by their path from there, mainMenu's entry to each menu."""
    out = tempfile.mkdtemp()
    args = [a.glymora, "-q", "--board", "enigma", "--utf8", "-o", out] + \
        (["--lightbar"] if a.lightbar else []) + [m.name + ".DAT" for m in menus.values()]
    run = subprocess.run(args, cwd=scratch, capture_output=True, text=True)
    print(run.stderr, end="")
    check("glymora wrote the menus and their definitions", run.returncode == 0)
    for name in os.listdir(out):
        keep(os.path.join(art_folder, name))
        shutil.copy(os.path.join(out, name), art_folder)
    # The lightbar's module goes to mods/.
    if a.lightbar:
        keep(os.path.join(mods_folder, "glymoralb.js"))
        shutil.copy(os.path.join(out, "glymoralb.js"), mods_folder)
    shutil.rmtree(out)
    [main_file] = glob.glob(os.path.join(menus_folder, "*-main.hjson"))
    # A menu the guide's lines leave out is named as they name main.
    lines = include_lines + [include_lines[0].replace("main.hjson", "%s.hjson" % m.name.lower())
                             for m in menus.values()
                             if not any(l.endswith("/%s.hjson" % m.name.lower())
                                        for l in include_lines)]
    add_lines(main_file, "includes: [", lines)
    # mainMenu's entry to glymoraMain, the guide's line; another like it
    # for each menu no key leads to.
    add_lines(main_file, "submit: [",
              [entry_line.replace('"GLY"', '"GLY%s"' % m.name[:3]).replace("glymoraMain", m.block)
               if m.name != "MAIN" else entry_line for m in entries], within="mainMenu: {")


def install():
    scratch = tempfile.mkdtemp()
    for m in menus.values():
        for ext in (".DAT", ".KEYS"):
            if os.path.exists(os.path.join(examples, m.name + ext)):
                shutil.copy(os.path.join(examples, m.name + ext), scratch)
    (install_flat if a.flat else install_into_board)(scratch)
    shutil.rmtree(scratch)
    # A door's block, the guide's, in the doors menu file; the door is a
    # script of the test's that says which door it is and waits for a key.
    if doors:
        [doors_file] = glob.glob(os.path.join(menus_folder, "*-doors.hjson"))
        blocks = []
        for code in doors:
            cmd = os.path.join(door_folder, code, "start.sh")
            os.makedirs(os.path.dirname(cmd))
            open(cmd, "w").write("#!/bin/sh\nprintf 'The door %s ran. Press a key.\\r\\n'\n"
                                 "stty raw -echo\ndd bs=1 count=1 >/dev/null 2>&1\n" % code)
            os.chmod(cmd, os.stat(cmd).st_mode | stat.S_IXUSR)
            blocks += [re.sub(r"cmd: .*", "cmd: " + cmd, line.replace("LORD", code))
                       for line in door_block]
        add_lines(doors_file, "menus: {", blocks)


# A door run leaves its caller's folder under the board's drop files
# (core/abracadabra.js:193-215; core/config_default.js:204 puts them in
# drop/): whatever the session adds there goes too.
drop_folder = os.path.join(a.folder, "drop")
keep_folder(drop_folder)


def restore():
    for folder, before in kept.items():
        for path in sorted(tree(folder) - before, reverse=True):
            if os.path.isdir(path) and not os.path.islink(path):
                os.rmdir(path)
            else:
                os.remove(path)
    for path, data in saved.items():
        if data is None:
            if os.path.exists(path):
                os.remove(path)
        elif not os.path.exists(path) or open(path, "rb").read() != data:
            open(path, "wb").write(data)  # the others keep their times too
    shutil.rmtree(door_folder, ignore_errors=True)


def listening():
    try:
        socket.create_connection((HOST, a.port), timeout=2).close()
        return True
    except OSError:
        return False


def wait_for_restart():
    print("Restart ENiGMA\u00bd now: it keeps the menu blocks it has read until it starts "
          "again. Waiting for it on %s:%d ..." % (HOST, a.port), flush=True)
    end = time.time() + 900
    up = listening()
    while up and time.time() < end:
        time.sleep(1)
        up = listening()
    while not up and time.time() < end:
        time.sleep(1)
        up = listening()
    time.sleep(3)  # its login servers start after the port opens
    return up


# ---- the caller ------------------------------------------------------------

LOGIN = [(r"log off", "\r", True), (r"PASSW", a.user + "\r" + a.password + "\r", True),
         (r"smash your keyboard", " "), (r"yeah! / nAH", "\r"),
         (r"Perform global newscan\? yes / no", "n")]
PAUSE = r"smash your keyboard"


class Caller:
    def __init__(self, utf8):
        self.utf8 = utf8
        self.kind = "UTF-8" if utf8 else "CP437"
        self.s = Session(HOST, a.port, term="xterm" if utf8 else "ANSI",
                         charset="utf8" if utf8 else "cp437")
        # The prompt of the menu after the login; glymora's lightbar there
        # has none, so its title.
        done = re.escape(entries[0].title) if a.lightbar and not a.flat else r"\.\.\.cmd: *\Z"
        self.ok = flow.drive(self.s, LOGIN, done=done, limit=90)
        self.lit = None  # the lightbar's lit choice, where known

    def press(self, keys, quiet=1.5, reply=True):
        """Keys sent; the bytes the board sent back. Without a reply
        expected, only the quiet time is waited."""
        n = len(self.s.raw)
        self.s.send(keys)
        t = time.time()
        while reply and len(self.s.raw) == n and time.time() - t < 8 and not self.s.closed:
            self.s.pump(0.2)
        self.s.settle(quiet, 20)
        return bytes(self.s.raw[n:])

    def text(self):
        return self.s.text()

    def at(self, menu):
        """Whether the menu is on the screen, ready for a key."""
        text = self.text()
        if menu.title not in text:
            return False
        return bool(lit_cells(self.s.grid())) if a.lightbar else \
            bool(re.search(r"\.\.\.cmd: *\Z", text.rstrip()))


def lit_cells(grid):
    """The cells drawn blue on light grey, the lit bar: (row, column) each."""
    return [(r, c) for r in range(2, grid.rows + 1) for c in range(1, grid.cols + 1)
            if grid[r][c][1:] == (1, 7)]


# What each action shows on this board's stock menus, and the keys that
# leave it: its pause, its prompt's Q, or Escape for a form.
STOCK = {
    "who": (r"WHO'S ONLINE", " ", "Who's Online, paused"),
    "messages": (r"newscan|Nothing new", " ", "the new scan, paused"),
    "mail": (r"MESSAGE AREA", "Q\r", "the private mail menu"),
    "doors": (r"DOORS", "Q\r", "the doors menu"),
    "files": (r"FILE BASE", "Q\r", "the file base menu"),
    "download": (r"download queue is empty", " ", "the download queue, paused"),
    "upload": (r"no upload areas", " ", "the upload screen, paused"),
    "chat": (r"PAGE \+OP", "\x1b", "the page form"),
    "settings": (r"USER CONFIG", "\x1b", "the user config form"),
    "placeholder": (r"not set up yet", " ", "the placeholder, paused"),
    "goodbye": (r"Logoff\? yes / no", "n", "Logoff? yes / no"),
}


def readable(c, pattern):
    """The reply stays until the caller goes on: still there a while later."""
    c.s.settle(2.5, 10)
    return bool(re.search(pattern, c.text()))


def back_key(menu):
    return next((k for k, w in menu.keys.items() if w and w[0] == "back"), None)


def choose(c, menu, key):
    """The choice run: at the plain menu's prompt the key and Enter; on the
    lightbar its hot key, or (by_enter) the bar moved there and Enter."""
    if not a.lightbar:
        return c.press(key + "\r")
    if not c.by_enter:
        return c.press(key)
    places = menu.places
    for move in route(places, c.lit or menu.first, key):
        c.press(ARROWS[move], quiet=0.5)
    return c.press("\r")


def walk(c, menu, parent, seen):
    """Every key of the menu, each through to the menu back; every sub-menu
    walked in turn, then left by its way back."""
    seen = seen | {menu.name}
    how = "Enter" if a.lightbar and c.by_enter else "key"
    for key, label in menu.items:
        action = menu.action(key)
        name = "%s %s %s %s (%s)" % (c.kind, menu.name, how, key, " ".join(action))
        if action[0] == "back":
            continue  # the menu's way back, taken when it is left
        if action[0] == "menu":
            sub = menus[action[1]]
            choose(c, menu, key)
            c.lit = None
            row = len(table)  # the key's row before its sub-menu's
            table.append(None)
            if not check(name + ": the menu " + sub.name, c.at(sub), c.s.screen()):
                return False
            if sub.name not in seen:
                if a.lightbar:
                    lightbar(c, sub, moves)
                if not walk(c, sub, menu, seen):
                    return False
            back = leave(c, sub, menu)
            table[row] = (c.kind, menu.name, key, " ".join(action), "showed " + sub.title,
                          menu.title if back else "NOT back", way_back(sub))
            if not back:
                return False
            continue
        if action[0] == "door":
            pattern, out, did = r"The door %s ran" % action[1], " ", "ran door " + action[1]
        elif action[0] in STOCK:
            pattern, out, did = STOCK[action[0]]
        else:
            check(name + ": no expectation for this action here", False)
            continue
        choose(c, menu, key)
        c.lit = None
        shown = check(name + ": " + did, bool(re.search(pattern, c.text())), c.s.screen())
        shown = shown and check(name + ": the reply can be read", readable(c, pattern),
                                c.s.screen())
        c.press(out, quiet=2)
        back = check(name + ": the menu is back after it", c.at(menu), c.s.screen())
        table.append((c.kind, menu.name, key, " ".join(action), did if shown else "NOT " + did,
                      menu.title if back else "NOT back",
                      {" ": "a key", "\x1b": "Escape", "Q\r": "Q Enter", "n": "n"}[out]))
        if not back:
            return False
    return True


def way_back(menu):
    key = back_key(menu)
    return (key + ("" if a.lightbar else " Enter")) if key else "none"


def leave(c, menu, parent):
    """The menu's way back to the one before."""
    key = back_key(menu)
    if not check("%s %s: a key leads back" % (c.kind, menu.name), key is not None):
        return False
    choose(c, menu, key)
    c.lit = None
    return check("%s %s %s (back): %s again" % (c.kind, menu.name, key, parent.name),
                 c.at(parent), c.s.screen())


def enter(c, menu):
    """After the login, or (--flat) from the board's main menu by its entry."""
    if not a.flat:
        return c.at(menu)
    c.press(("GLY" if menu.name == "MAIN" else "GLY" + menu.name[:3]) + "\r")
    c.lit = None
    return c.at(menu)


# ---- the lightbar ----------------------------------------------------------

ARROWS = {"up": "\x1b[A", "down": "\x1b[B", "right": "\x1b[C", "left": "\x1b[D"}


def label_cells(grid, menu):
    """Each choice's label cell on the art, the cells after its hotkey's
    box: (row, first column, width)."""
    places = {}
    for r in range(1, grid.rows + 1):
        row = grid.text(r)
        for key, _ in menu.items:
            for m in re.finditer(re.escape("\u2502" + key + "\u2502"), row):
                col = end = m.end() + 1
                while end <= grid.cols and grid[r][end][1:] in ((1, 7), (7, 1)):
                    end += 1
                places.setdefault(key, (r, col, end - col))
    return places


def cells_of(places, key):
    r, col, width = places[key]
    return {(r, col + k) for k in range(width)}


def neighbour(places, key, move):
    """The choice the cursor key leads to: up and down in the column, left
    and right the choice beside on the row; itself at an edge."""
    row, col, _ = places[key]
    if move in ("up", "down"):
        column = [(r, k) for k, (r, cc, _) in places.items() if cc == col and
                  (r < row if move == "up" else r > row)]
        return (max(column) if move == "up" else min(column))[1] if column else key
    side = [(cc, k) for k, (r, cc, _) in places.items() if r == row and
            (cc < col if move == "left" else cc > col)]
    return (max(side) if move == "left" else min(side))[1] if side else key


def route(places, start, goal):
    """Cursor keys from one choice to another, fewest first."""
    paths, frontier = {start: []}, [start]
    while frontier and goal not in paths:
        step = []
        for key in frontier:
            for move in ARROWS:
                n = neighbour(places, key, move)
                if n not in paths:
                    paths[n] = paths[key] + [move]
                    step.append(n)
        frontier = step
    return paths.get(goal, [])


def written_cells(data, utf8):
    """The cells a run of bytes writes, as an ANSI terminal follows its
    cursor positions and text."""
    text = data.decode("utf-8" if utf8 else "cp437", errors="replace")
    row = col = 1
    cells = set()
    for m in re.finditer(r"\x1b\[([0-9;?]*)([A-Za-z])|(.)", text, re.S):
        if m.group(3) is not None:
            if m.group(3) >= " ":
                cells.add((row, col))
                col += 1
        elif m.group(2) == "H":
            parts = (m.group(1) or "1;1").split(";") + ["1"]
            row, col = int(parts[0] or 1), int(parts[1] or 1)
    return cells


def lightbar(c, menu, moves):
    """The bar as the menu shows: the first choice lit, the cursor out of
    the way; then every cursor key from every choice."""
    grid = c.s.grid()
    menu.places = label_cells(grid, menu)
    menu.first = min(menu.places, key=lambda k: menu.places[k])
    check("%s %s: the first choice lit" % (c.kind, menu.name),
          set(lit_cells(grid)) == cells_of(menu.places, menu.first), c.s.screen())
    drawn = bytes(c.s.raw[c.s.raw.rfind(b"\x1b[2J"):])
    check("%s %s: the cursor hidden, and under the art" % (c.kind, menu.name),
          drawn.rfind(b"\x1b[?25l") > drawn.rfind(b"\x1b[?25h") and
          grid.cursor[0] > max(r for r, _, _ in menu.places.values()),
          "cursor at %r" % (grid.cursor,))
    c.lit = menu.first
    for key in sorted(menu.places, key=lambda k: menu.places[k]):
        for move in ARROWS:
            for step in route(menu.places, c.lit, key):
                c.press(ARROWS[step], quiet=0.5)
                c.lit = neighbour(menu.places, c.lit, step)
            want = neighbour(menu.places, key, move)
            data = c.press(ARROWS[move], quiet=0.5, reply=want != key)
            name = "%s %s: %s from %s" % (c.kind, menu.name, move, key)
            if check(name + " lights " + want,
                     set(lit_cells(c.s.grid())) == cells_of(menu.places, want), c.s.screen()):
                c.lit = want
            else:
                c.lit = None
                return
            cells = cells_of(menu.places, key) | cells_of(menu.places, want) \
                if want != key else set()
            check("%s repaints those cells alone (%d bytes)" % (name, len(data)),
                  written_cells(data, c.utf8) == cells, "it wrote %r" % data)
            if want != key:
                moves.append((c.kind, len(data)))


# ---- the session -----------------------------------------------------------

# Ended by a signal, it still puts everything back.
for sig in (signal.SIGTERM, signal.SIGHUP):
    signal.signal(sig, lambda number, frame: sys.exit(128 + number))
door_folder = tempfile.mkdtemp(prefix="glydoors")
moves = []
try:
    install()
    if not a.no_restart and not wait_for_restart():
        check("the board came back on its port", False)
        sys.exit(1)
    for utf8 in (False, True):
        for m in entries:
            c = Caller(utf8)
            # On the lightbar the CP437 caller chooses by hot key, the UTF-8
            # one by Enter.
            c.by_enter = utf8
            check("%s caller: logged in" % c.kind, c.ok, c.s.screen())
            if not check("%s %s: shown %s" % (c.kind, m.name, "from the board's main menu"
                                                 if a.flat else "after the login"),
                         enter(c, m), c.s.screen()):
                c.s.close()
                continue
            check("%s %s: the frame drawn in the caller's encoding" % (c.kind, m.name),
                  "\u250c" in c.s.grid().text(2) and "\ufffd" not in c.text(), c.s.screen())
            if a.lightbar:
                lightbar(c, m, moves)
            walk(c, m, None, set())
            c.s.close()
        # Goodbye at last, and yes.
        goodbye = next(((m, k) for m in entries for k, _ in m.items
                        if m.action(k)[0] == "goodbye"), None)
        if goodbye:
            m, key = goodbye
            c = Caller(utf8)
            c.by_enter = utf8
            enter(c, m)
            if a.lightbar:
                m.places = label_cells(c.s.grid(), m)
                m.first = min(m.places, key=lambda k: m.places[k])
            choose(c, m, key)
            c.press("y", quiet=2)
            flow.drive(c.s, [(PAUSE, " ")], done=r"\Z\A", limit=20)
            check("%s %s %s (goodbye) and yes: logged off" % (c.kind, m.name, key), c.s.closed,
                  c.s.screen())
            c.s.close()
    for kind in ("CP437", "UTF-8"):
        sizes = [n for k, n in moves if k == kind]
        if sizes:
            print("%s caller: %d arrow moves, %d to %d bytes each"
                  % (kind, len(sizes), min(sizes), max(sizes)))
finally:
    restore()
    print("Put back every file it changed. Restart ENiGMA\u00bd: it still holds glymora's blocks.")

print("\n%-6s %-6s %-4s %-14s %-30s %-24s %s" % ("caller", "menu", "key", "action",
                                                 "what the board did", "the menu back",
                                                 "the way back"))
table = [row for row in table if row]
for row in table:
    print("%-6s %-6s %-4s %-14s %-30s %-24s %s" % row)
if a.table:
    with open(a.table, "w") as f:
        for row in table:
            f.write("\t".join(row) + "\n")
failed = [w for w, ok in results if not ok]
print("%d of %d checks failed" % (len(failed), len(results)) if failed else
      "all %d checks passed" % len(results))
sys.exit(1 if failed else 0)
