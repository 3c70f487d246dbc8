#!/usr/bin/env python3
"""A caller's whole session on a running Mystic 1.10 with the example menus:
installs MAIN, FILES and DOORS (with their .KEYS) as GLYMORA.DOC's Mystic
guide says, its command with --bbs-dir=MYSTIC_DIR and the mv its run
prints, logs in with the scripted caller and presses every key of every
menu. For each it checks the action's screen, that the reply stays
readable until the caller answers it, that the menu is drawn again after
it, and that every menu a key leads to leads back. With --lightbar the
menus are Mystic's lightbar grid: every arrow of every bar, Enter on every
bar and every hot key, the bytes each arrow move sends (the two bars that
change, nothing more), and no reply in the lit bar's colours. Prints the
session table at the end; then undoes the install as the guide does: the
board's main.mnu back, glymora's files and locks gone. It builds, fetches
and starts nothing; CI does not run it.

  mystic_session.py MYSTIC_DIR [--host ::1] [--port 2324] --glymora BIN
                    --bbsclient DIR [--lightbar] [--examples DIR]

MYSTIC_DIR is a 1.10 install (data/, text/ and menus/); the user (--user,
--password) must be able to log in and land on the main menu."""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder")
ap.add_argument("--host", default="::1")
ap.add_argument("--port", type=int, default=2324)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default="glypass1")
ap.add_argument("--lightbar", action="store_true")
ap.add_argument("--examples", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                   "..", "..", "examples"),
                help="where MAIN, FILES and DOORS (.DAT, .KEYS) are; the repository's by default")
a = ap.parse_args()
a.glymora = os.path.abspath(a.glymora)
sys.dont_write_bytecode = True  # nothing left in the client's folder
sys.path.insert(0, a.bbsclient)
sys.path.insert(0, os.path.join(a.bbsclient, "vt"))
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402
import vtlib  # noqa: E402

MENUS = ["MAIN", "FILES", "DOORS"]
text_dir, menu_dir = os.path.join(a.folder, "text"), os.path.join(a.folder, "menus")
PROMPT = r"Selection: *$"  # the menus' footer, the last line while a menu waits
ARROWS = {"up": "\x1b[A", "down": "\x1b[B", "left": "\x1b[D", "right": "\x1b[C"}
results, table, moves = [], [], []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok and screen:
        print(screen)
    return ok


# ---- the example menus and what their keys do ------------------------------

def read_dat(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    keys = [(lines[k][1:2].upper(), lines[k + 1]) for k in range(2, len(lines) - 1, 3)
            if lines[k][1:2].strip()]
    return lines[1], keys


def read_keys(path):
    """NAME.KEYS as Mystic gets it: key -> (action, argument); a raw line
    for mystic over the key's portable one."""
    portable, raw = {}, {}
    if not os.path.exists(path):
        return {}
    for line in open(path, encoding="utf-8").read().split("\n"):
        if not line.strip() or line.startswith("#"):
            continue
        key, rest = (line[:2], line[2:]) if line.startswith("\\") else (line[:1], line[1:])
        key = key[-1].upper()
        words = rest.split(None, 2)
        if words and words[0] == "raw":
            if len(words) == 3 and words[1].lower() == "mystic":
                raw[key] = ("raw", words[2].strip())
            continue
        words = re.sub(r"(^|\s)#.*", "", rest).split()
        if words:
            portable[key] = (words[0], words[1] if len(words) > 1 else "")
    return {**portable, **raw}


# The actions Mystic has no command for: they get the placeholder (the
# guide's table).
NO_COMMAND = {"bulletins", "info", "feedback", "chat", "settings", "doors"}
# What the board answers, as seen on Mystic 1.10 A38 with no file base set up.
REPLIES = {
    "who": r"Who's Online", "users": r"User Listing", "lastcallers": r"Last 10 Callers",
    "messages": r"message scan completed", "mail": r"electronic mail",
    "files": r"file base|File Listing|No files", "download": r"file base|[Dd]ownload",
    "upload": r"file base|[Uu]pload", "post": r"[Pp]ost|[Ss]ubject|[Tt]o:",
    "placeholder": r"This choice is not set up yet\.",
}


def kind(action, arg):
    """What a key leads to: ("menu", NAME), ("back",), ("goodbye",) or
    ("reply", regex, door code or None)."""
    if action == "raw":
        cmd, _, data = arg.partition(" ")
        if cmd.upper() in ("GS", "GO"):
            return ("menu", data.strip().upper())
        return {"GR": ("back",), "GH": ("goodbye",), "GI": ("goodbye",)}.get(
            cmd.upper(), ("reply", r".", None))
    if action == "menu":
        return ("menu", arg.upper())
    if action in ("back", "goodbye"):
        return (action,)
    if action == "door":
        return ("reply", re.escape(arg), arg)
    if action is None or action in NO_COMMAND:
        return ("reply", REPLIES["placeholder"], None)
    return ("reply", REPLIES[action], None)


# ---- installing as the guide says -------------------------------------------

# Every file the guide's steps write or replace: the art, the definitions,
# main.mnu.new beside the board's own main.mnu, and each folder's lock.
TOUCHED = ([os.path.join(text_dir, n.lower() + ext) for n in MENUS for ext in (".ans", ".asc")]
           + [os.path.join(menu_dir, n.lower() + ".mnu") for n in MENUS]
           + [os.path.join(menu_dir, "main.mnu.new")]
           + [os.path.join(folder, ".glymora.lock") for folder in (text_dir, menu_dir)])
# What the run says it wrote, as the guide shows it.
LISTING = [r"text/\s+main\.asc main\.ans files\.asc files\.ans doors\.asc doors\.ans",
           r"menus/\s+main\.mnu\.new files\.mnu doors\.mnu"]


def install(saved):
    scratch = tempfile.mkdtemp()
    for name in MENUS:
        for ext in (".DAT", ".KEYS"):
            if os.path.exists(os.path.join(a.examples, name + ext)):
                shutil.copy(os.path.join(a.examples, name + ext), scratch)
    # The board as the guide finds it: its own main.mnu (kept, as the
    # guide's copy is), none of glymora's names.
    for path in TOUCHED:
        saved[path] = ((open(path, "rb").read(), os.stat(path)) if os.path.exists(path)
                       else None)
        if os.path.exists(path) and not path.endswith(os.sep + "main.mnu"):
            os.remove(path)
    stock = saved[os.path.join(menu_dir, "main.mnu")] is not None
    # The guide's command, as an operator types it.
    run = subprocess.run([a.glymora, "--board", "mystic", "--bbs-dir=" + a.folder]
                         + [n + ".DAT" for n in MENUS] + (["--lightbar"] if a.lightbar else []),
                         cwd=scratch, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    check(f"glymora wrote the menus and their definitions, exit {3 if stock else 0}",
          run.returncode == (3 if stock else 0), run.stdout + run.stderr)
    # Its first step: the mv that takes glymora's main.mnu.
    mv = re.search(r"to take glymora's: mv\s+(\S+)\s+(\S+)", run.stdout)
    if stock:
        check("the run lists the files as the guide does",
              all(re.search(line, run.stdout) for line in LISTING), run.stdout)
        check("the run's steps give the mv that takes glymora's main.mnu", mv is not None,
              run.stdout)
        if mv:
            shutil.move(mv.group(1), mv.group(2))
    menus = {}
    for name in MENUS:
        title, keys = read_dat(os.path.join(scratch, name + ".DAT"))
        menus[name] = {"title": title, "keys": keys,
                       "does": read_keys(os.path.join(scratch, name + ".KEYS")),
                       "bars": read_bars(os.path.join(menu_dir, name.lower() + ".mnu"))}
    shutil.rmtree(scratch)
    return menus


def restore(saved):
    """The guide's undo: the board's main.mnu back, glymora's files gone."""
    for path, kept in saved.items():
        if kept is None:
            if os.path.exists(path):
                os.remove(path)
        else:
            open(path, "wb").write(kept[0])
            os.utime(path, ns=(kept[1].st_atime_ns, kept[1].st_mtime_ns))


def pipes(text):
    """A pipe-coded text's colours (PC indexes), from the codes before it,
    and its plain text."""
    fg = bg = None
    for code in re.findall(r"\|([0-9]{2})", re.match(r"(\|[0-9]{2})*", text).group(0)):
        n = int(code)
        if n < 16:
            fg = n
        elif n < 24:
            bg = n - 16
    return (fg, bg), re.sub(r"\|[0-9]{2}", "", text)


def read_bars(path):
    """The bars of a grid menu as TMenuData.Load reads the file: per item
    its key, X, Y, low and lit colours, text, and up, down, left, right
    jumps (items from 1)."""
    if not os.path.exists(path):
        return {}
    lines = re.split(r"\r\n|\n", open(path, "rb").read().decode("cp437"))
    bars, at, number = {}, 14, 0
    while at + 23 <= len(lines):
        number += 1
        low, high = lines[at + 1], lines[at + 2]
        if low and high and lines[3][1] == "2":
            (lo, text), (hi, _) = pipes(low), pipes(high)
            bars[number] = {"key": lines[at + 3], "x": int(lines[at + 7]), "y": int(lines[at + 8]),
                            "low": lo, "lit": hi, "text": text,
                            "jumps": dict(zip(ARROWS, (int(j) for j in lines[at + 12:at + 16])))}
        at += 23 + 6 * int(lines[at + 22])
    return bars


# ---- the caller ---------------------------------------------------------------

def log_sizes():
    return {p: os.path.getsize(p) for p in glob.glob(os.path.join(a.folder, "logs", "*.log"))}


def log_since(sizes):
    """What the board logged since `sizes` (its node logs record each door run)."""
    text = ""
    for p in glob.glob(os.path.join(a.folder, "logs", "*.log")):
        with open(p, "rb") as f:
            f.seek(sizes.get(p, 0))
            text += f.read().decode("latin-1")
    return text


class Caller:
    def __init__(self):
        self.s = Session(a.host, a.port, term="ANSI")
        rules = [(r"Enter your user name: *$", a.user + "\r", True),
                 (r"Password: *$", a.password + "\r", True), (r"\bPause\b", " ")]
        self.ok = flow.drive(self.s, rules, done=PROMPT + r"\Z", limit=90, quiet=1.5)

    def press(self, keys, quiet=1.5, first=6.0):
        """Sends keys; the bytes the board sent until it went quiet."""
        s = self.s
        n = len(s.raw)
        s.send(keys)
        t = time.time()
        while len(s.raw) == n and time.time() - t < first and not s.closed:
            s.pump(0.1)
        if len(s.raw) > n:
            s.settle(quiet, 30)
        return bytes(s.raw[n:])

    def text(self):
        return self.s.text()

    def close(self):
        self.s.close()


def alone(data):
    """The text of bytes drawn on a screen of their own."""
    data = data.replace(b"\x1b[s", b"\x1b7").replace(b"\x1b[u", b"\x1b8")
    g = vtlib.grid_of(data, "--cp437", "--cols", "80", "--rows", "25", "--nul", "ignore")
    return "\n".join(g.text(r).rstrip() for r in range(1, g.rows + 1)).strip()


def at_menu(c, menu):
    text = c.text().rstrip()
    return menu["title"] in text and re.search(PROMPT + r"\Z", text) is not None


def lit_bars(c, menu):
    """The bars drawn lit, and whether every bar stands where its art has it."""
    g = c.s.grid()
    lit, placed = [], True
    for number, bar in menu["bars"].items():
        cells = g[bar["y"]][bar["x"]:bar["x"] + len(bar["text"])]
        if "".join(ch for ch, _, _ in cells) != bar["text"]:
            placed = False
        colours = {(fg, bg) for _, fg, bg in cells}
        if colours == {bar["lit"]}:
            lit.append(number)
        elif colours != {bar["low"]}:
            placed = False
    return lit, placed


def bar_coloured(c, menu):
    """The runs of cells in a lit bar's colours that are no bar's text: what
    the board printed in the colours the lit bar left."""
    lit = {bar["lit"] for bar in menu["bars"].values()}
    texts = {bar["text"].strip() for bar in menu["bars"].values()}
    g, stray = c.s.grid(), []
    for r in range(1, g.rows + 1):
        run = ""
        for ch, fg, bg in g[r][1:] + [(" ", None, None)]:
            if (fg, bg) in lit:
                run += ch
            elif run:
                if run.strip() not in texts:
                    stray.append((r, run))
                run = ""
    return stray


def first_line(text):
    """The reply's first line of words, without its frame."""
    for line in text.split("\n"):
        words = " ".join(re.sub(r"[^\w'.,:;!?/()-]+", " ", line).split())
        if len(re.findall(r"[A-Za-z]", words)) >= 3 and not re.search(PROMPT, line):
            return words
    return ""


# ---- one key ---------------------------------------------------------------

class Stop(Exception):
    """The caller cannot go on."""


class Walk:
    def __init__(self, menus):
        self.menus = menus
        self.c = None
        self.path = []  # (menu, key) from the main menu to the menu shown
        self.cur = None  # the lit bar

    def login(self):
        if self.c:
            self.c.close()
        self.c = Caller()
        if not check("logged in to the main menu", self.c.ok and at_menu(self.c, self.menus["MAIN"]),
                     self.c.s.screen()):
            raise Stop()
        self.arrived("MAIN")
        for menu, key in self.path:  # back to the menu the caller was at
            self.c.press(key)
            self.arrived(self.target(menu, key))

    def target(self, menu, key):
        action, arg = self.menus[menu]["does"].get(key, (None, ""))
        return kind(action, arg)[1]

    def arrived(self, name):
        bars = self.menus[name]["bars"] if name in self.menus else {}
        self.cur = min(bars) if bars else None  # the first bar is lit

    def check_menu(self, name, what):
        menu = self.menus[name]
        ok = at_menu(self.c, menu)
        if ok and a.lightbar and menu["bars"]:
            lit, placed = lit_bars(self.c, menu)
            ok = placed and lit == [self.cur]
            what += f" (bars in place: {placed}, lit {lit}, not {self.cur})" if not ok else ""
        return check(what, ok, self.c.s.screen())

    def run(self, name, key, by):
        """Runs a key of menu `name` (by its hot key or Enter on its bar) and
        checks the board's answer; returns where the caller is then."""
        menu = self.menus[name]
        action, arg = menu["does"].get(key, (None, ""))
        k = kind(action, arg)
        label = dict(menu["keys"])[key]
        where = f"{name} {key} ({label}) by {by}"
        if by == "Enter":
            self.move_to(name, self.bar_of(name, key))
        elif a.lightbar and self.bar_of(name, key):
            self.cur = self.bar_of(name, key)  # a hot key lights its own bar first
        logged = log_sizes()
        data = self.c.press("\r" if by == "Enter" else key)
        row = {"menu": name, "key": key, "label": label, "by": by,
               "action": (action or "not set up") + (" " + arg if arg else "")}
        if k[0] == "goodbye":
            self.c.s.settle(2, 10)
            check(f"{where}: logged off", self.c.s.closed, self.c.s.screen())
            row.update(did="logged off" if self.c.s.closed else "still on", back="-")
            table.append(row)
            return "off"
        if k[0] == "menu":
            target = k[1]
            self.arrived(target)
            ok = target in self.menus and self.check_menu(target, f"{where}: the menu {target}")
            row.update(did=f"menu {target}" if ok else first_line(alone(data)),
                       back=target if ok else "no")
            table.append(row)
            return target if ok else None
        if k[0] == "back":
            parent = self.path[-1][0] if self.path else "MAIN"
            self.arrived(parent)
            ok = self.check_menu(parent, f"{where}: back to {parent}")
            row.update(did=f"back to {parent}" if ok else first_line(alone(data)),
                       back=parent if ok else "no")
            table.append(row)
            return parent if ok else None
        # A reply: it stands, with a pause, until the caller answers it. On
        # a lightbar it starts where the menu leaves the cursor (DoneX, DoneY),
        # after the bars; on the plain menu after the key's echo.
        if a.lightbar and b"\x1b[25;1H" in data:
            data = data[data.index(b"\x1b[25;1H"):]
        elif b"\r\n" in data:
            data = data[data.index(b"\r\n"):]
        reply = alone(data)
        waits = not re.search(PROMPT + r"\Z", self.c.text().rstrip())
        check(f"{where}: {k[1]}", re.search(k[1], reply) is not None, self.c.s.screen())
        check(f"{where}: the reply waits for a key",
              waits and re.search(r"\bPause\b", reply) is not None, self.c.s.screen())
        if a.lightbar:
            stray = bar_coloured(self.c, menu)
            check(f"{where}: the reply is not in the lit bar's colours", not stray,
                  f"{stray}\n" + self.c.s.screen())
        if k[2]:
            log = log_since(logged)
            ran = re.search(r"Executed Door: %s\r?$" % re.escape(k[2]), log, re.M)
            check(f"{where}: the board ran the door {k[2]}", ran is not None, log)
        did = first_line(reply)
        for _ in range(4):  # the pause, and Enter for a question
            if at_menu(self.c, menu):
                break
            self.c.press(" " if re.search(r"\bPause\b", self.c.text()) else "\r")
        ok = self.check_menu(name, f"{where}: the menu is back after it")
        if ok and did and did in self.c.text():
            ok = check(f"{where}: the menu is drawn anew over the reply", False, self.c.s.screen())
        row.update(did=did, back=name if ok else "no")
        table.append(row)
        return name if ok else None

    def bar_of(self, name, key):
        for number, bar in self.menus[name]["bars"].items():
            if bar["key"] == key:
                return number
        return None

    # ---- the lightbar's arrows ------------------------------------------

    def arrow(self, name, frm, direction):
        """One arrow from bar `frm`; checks the bar that moves and the bytes."""
        bars = self.menus[name]["bars"]
        to = bars[frm]["jumps"][direction]
        to = to if to in bars else frm
        data = self.c.press(ARROWS[direction], quiet=0.4, first=1.0 if to == frm else 6.0)
        self.cur = to
        lit, placed = lit_bars(self.c, self.menus[name])
        where = f"{name} {direction} from {bars[frm]['text'].strip()!r}"
        if to == frm:
            check(f"{where}: stays, sends nothing", data == b"" and lit == [frm], repr(data))
            return
        a_, b_ = bars[frm], bars[to]
        geometry = {"up": b_["y"] < a_["y"], "down": b_["y"] > a_["y"],
                    "left": b_["x"] < a_["x"], "right": b_["x"] > a_["x"]}[direction]
        wanted = (f"\x1b[{a_['y']};{a_['x']}H{a_['text']}\x1b[{b_['y']};{b_['x']}H{b_['text']}")
        plain = re.sub(r"\x1b\[[0-9;]*m", "", data.decode("cp437"))
        check(f"{where} to {b_['text'].strip()!r}: {len(data)} bytes, the two bars alone",
              plain == wanted and lit == [to] and placed and geometry,
              f"{data!r}\nlit {lit}, placed {placed}\n" + self.c.s.screen())
        moves.append((name, a_["text"].strip(), direction, b_["text"].strip(), len(data), data))

    def route(self, name, frm, to):
        """The arrows from one bar to another, along the jumps."""
        bars = self.menus[name]["bars"]
        seen, todo = {frm: []}, [frm]
        while todo:
            at = todo.pop(0)
            for d, j in bars[at]["jumps"].items():
                if j in bars and j not in seen:
                    seen[j] = seen[at] + [d]
                    todo.append(j)
        return seen.get(to)

    def move_to(self, name, bar):
        for d in self.route(name, self.cur, bar) or []:
            self.arrow(name, self.cur, d)

    def arrows(self, name):
        bars = self.menus[name]["bars"]
        for number in bars:
            if self.route(name, self.cur, number) is None:
                check(f"{name}: the bar {bars[number]['text'].strip()!r} is reached by arrows", False)
                continue
            for d in ARROWS:
                self.move_to(name, number)
                self.arrow(name, number, d)

    # ---- a menu and the menus it leads to ----------------------------------

    def ways(self, name, keys):
        """Each key by Enter on its bar (a lightbar's) and by the key itself."""
        return [(key, by) for key in keys for by in (["Enter", "key"] if a.lightbar else ["key"])
                if by == "key" or self.bar_of(name, key)]

    def enter(self, step):
        self.path.append(step)
        self.c.press(step[1])
        self.arrived(self.target(*step))
        self.check_menu(self.target(*step), f"{step[0]} {step[1]}: in again")

    def menu(self, name, seen):
        """Every key of the menu shown, then each of its ways back."""
        seen.add(name)
        m = self.menus[name]
        if a.lightbar:
            self.arrows(name)
        kinds = {key: kind(*m["does"].get(key, (None, ""))) for key, _ in m["keys"]}
        stays = [key for key, _ in m["keys"] if kinds[key][0] not in ("back", "goodbye")]
        # Enter first, so that a menu a key leads to is tried once, by its key.
        for key, by in sorted(self.ways(name, stays), key=lambda w: w[1]):
            where = self.run(name, key, by)
            if where is None:
                self.login()
            elif where != name:  # a menu of its own
                self.path.append((name, key))
                if where not in seen and by == "key":
                    self.menu(where, seen)
                else:
                    self.leave(where)
        backs = self.ways(name, [key for key, _ in m["keys"] if kinds[key][0] == "back"])
        offs = self.ways(name, [key for key, _ in m["keys"] if kinds[key][0] == "goodbye"])
        for n, (key, by) in enumerate(offs):  # back in after each but the main menu's last
            self.run(name, key, by)
            if n < len(offs) - 1 or self.path:
                self.login()
        if self.path:  # a menu a key led to
            step = self.path[-1]
            check(f"{name}: a key leads back to {step[0]}", bool(backs))
            if not backs:
                self.path.pop()
                self.login()
            for n, (key, by) in enumerate(backs):
                ok = self.run(name, key, by) is not None
                self.path.pop()
                if not ok:
                    self.login()
                if n < len(backs) - 1:
                    self.enter(step)

    def leave(self, name):
        """Back from a menu already tried, by its first way back."""
        m = self.menus[name]
        backs = [key for key, _ in m["keys"] if kind(*m["does"].get(key, (None, "")))[0] == "back"]
        parent = self.path[-1][0]
        if backs:
            self.c.press(backs[0])
            self.path.pop()
            self.arrived(parent)
            if self.check_menu(parent, f"{name} {backs[0]}: back to {parent}"):
                return
        self.path.pop()
        self.login()


saved = {}
try:
    walk = Walk(install(saved))
    walk.login()
    walk.menu("MAIN", set())
    walk.c.close()
except Stop:
    pass
finally:
    restore(saved)

# The way back from each menu a key led to: its back keys that worked.
backs = {}
for row in table:
    if row["did"].startswith("back to "):
        backs.setdefault(row["menu"], set()).add(f"{row['key']} to {row['back']}")
print()
print("%-6s %-3s %-13s %-5s %-14s %-36s %-6s %s" % (
    "menu", "key", "label", "by", "action", "what the board did", "back", "the way back"))
for row in table:
    way = ""
    if row["did"].startswith("menu "):
        way = ", ".join(sorted(backs.get(row["back"], []))) or "none"
    print("%-6s %-3s %-13s %-5s %-14s %-36s %-6s %s" % (
        row["menu"], row["key"], row["label"][:13], row["by"], row["action"][:14],
        row["did"][:36], row["back"], way))
if moves:
    sizes = sorted({m[4] for m in moves})
    print(f"\n{len(moves)} arrow moves, {sizes[0]} to {sizes[-1]} bytes each; for example")
    for m in moves[:2]:
        print(f"  {m[0]} {m[1]!r} {m[2]} to {m[3]!r}: {m[5]!r}")
failed = [w for w, ok in results if not ok]
print("%d of %d checks failed" % (len(failed), len(results)) if failed else
      "all %d checks passed" % len(results))
sys.exit(1 if failed else 0)
