#!/usr/bin/env python3
"""A caller's whole session on a running Synchronet through glymora's menus.

Installs the example menus MAIN, FILES and DOORS with their .KEYS as
GLYMORA.DOC's Synchronet guide says, and logs in with the scripted caller:

  * every key of every menu: the action's screen, its reply there to read
    (the board waits for a key before it clears the screen), the menu back
    after it, and every sub-menu's way back; a menu no other leads to is
    tried as a command shell of its own; goodbye last, answered yes;
  * each door of DOORS by its code: a test program of that code, set up
    for the run, says so and ends;
  * the stock shell's screen is still its own;
  * hot spots: a caller without a mouse gets the very bytes of the
    --no-hotspots art, and with mouse reporting a click on a label runs its
    key;
  * a 40-column caller gets main.40col.ans (--layout=narrow);
  * glymora's --lightbar shells: the first choice lit, every cursor key
    from every choice (the bytes each move costs, no clear), Enter on every
    choice and every hotkey, each run at once (no menu sent first: the
    bytes to a reply by each way), the bar lit where it was once the menu
    is back; a caller in binary mode whose Enter is CR LF or CR NUL;
  * door CODE, on a scratch menu put in by the guide's steps by hand: a
    program the board has runs, a code it lacks shows the placeholder.

Then it prints the session table: the key, what the board did, whether the
menu came back, the way back. Everything it changed is put back at the end.
It builds, fetches and starts nothing; CI does not run it.

  synchronet_session.py SBBS_DIR [--port 2325] --glymora BIN --bbsclient DIR

The guide's steps, scripted: glymora --board synchronet --bbs-dir SBBS_DIR
(the art into mods/text/menu/glymora/, the shells into mods/), and the
lines its report gives for ctrl/main.ini added there; or, by hand, -o
mods/text/menu/glymora and the shell moved to mods/. Then ctrl/recycle
touched as SCFG does on saving (src/sbbs3/scfgsave.c:1139-1156), which
makes the terminal server read its configuration again when idle
(src/sbbs3/main.cpp:5672-5694); the caller's shell is the user record's
field, set with jsexec as user.command_shell (src/sbbs3/js_user.cpp:
641-643). For the run the caller is also exempt from his level's limit of
calls a day (exemption L, src/sbbs3/logon.cpp:309-310): a run makes some
twenty. The shells, the art, glymora's lock files, ctrl/main.ini,
ctrl/xtrn.ini and the caller's shell, settings and exemptions are put
back, the board made to read its configuration again, and ctrl/recycle
removed unless it was there."""
import argparse
import os
import re
import shutil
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
sys.path.insert(0, os.path.join(a.bbsclient, "vt"))
from bbsclient import BINARY, IAC, WILL  # noqa: E402
import vtlib  # noqa: E402
import synchronet_caller  # noqa: E402
from synchronet_board import (DOOR_JS, UFLAG_L, USER_MOUSE, Board, door_sections,  # noqa: E402
                              shell_lines)
from synchronet_caller import ARROWS, CLEAR, Bar, redrawn_first, wiped  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
examples = os.path.join(here, "..", "..", "examples")
sbbs = Board(os.path.abspath(a.folder), a.port, a.glymora)
ctrl, mods, art_dir = sbbs.ctrl, sbbs.mods, sbbs.art_dir
main_ini = os.path.join(ctrl, "main.ini")
MENUS = ["MAIN", "FILES", "DOORS"]
results, table = [], []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok and screen:
        print(screen)
    return ok


def user_record(shell=None, settings=None, exemptions=None):
    """The caller's shell, settings and exemptions as the user record holds
    them, after setting the shell (and what is given of the rest; what is
    not, as for the session) when a shell is given."""
    change = ()
    if shell is not None:
        change = (shell, during[1] if settings is None else settings,
                  during[2] if exemptions is None else exemptions)
    return sbbs.user(a.user, change)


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
    return sbbs.install(examples, MENUS, *options)


# ---- the caller -------------------------------------------------------------

def call(cols=80):
    return synchronet_caller.Caller(a.port, a.user, a.password, cols)


def shell_of(name):
    return os.path.join(mods, name.lower() + ".js")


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
}
# Where Synchronet has no command glymora writes the placeholder.
ACTIONS["bulletins"] = ACTIONS["placeholder"]


def describe(menu, key):
    action = menu["keys"].get(key)
    return " ".join(action) if action else "placeholder (no line)"


def screen_of(action):
    """The action's screen and the answers that lead out of it; a door's is
    the test door's line of its code. One this script knows no screen of
    fails its check."""
    if action and action[0] == "door":
        return rf"Glymora test door {re.escape(action[1])}: it ran\.", []
    return ACTIONS.get(action[0] if action else "placeholder", (r"\A\b\Z", []))


def run_action(c, menu, key, action, chunk, expect=None):
    """The action's prompts answered until the menu stands again: what the
    board did, whether its reply could be read, whether the menu is back."""
    screen_rx, rules = expect or screen_of(action)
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
        if how == "enter":
            check(f"enter: {name} {pressed}: the command at once, no menu drawn again first",
                  not redrawn_first(chunk), repr(chunk[:120]))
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
    c = call(cols)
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
        bars = {n: Bar(c, shell_of(n)) for n in MENUS} if lightbar else {}
        if lightbar:
            bar = bars[root]
            check(f"{how}: {root}: the first choice lit", bar.where() == [0], c.s.screen())
        walk(c, root, None, how, bars)
        if not c.s.closed:
            c.close()


def bar_menu(c, name, moves):
    """Every cursor key from every choice of a menu's bar, then the same for
    each menu its keys lead to, each left by its way back."""
    bar = Bar(c, shell_of(name))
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


def placeholder_reply(c, answer):
    """The placeholder's words on the screen, waiting for the key that
    clears them, and what the answer cost up to there."""
    text = c.text()
    return (bool(re.search(ACTIONS["placeholder"][0], text)) and bool(re.search(PAUSE[0], text))
            and not CLEAR.search(answer))


def enter_cost():
    """On MAIN's bar, its placeholder choice three ways: the hotkey typed at
    the prompt, Enter with the bar on it, and the hotkey after a cursor key,
    which the bar reads itself. Each answer's bytes until the reply waits
    for its key; then the menu back, the bar lit where it was."""
    menu = menus["MAIN"]
    keys = [k for k, v in menu["keys"].items() if v[0] == "bulletins"]
    set_shell("MAIN")
    c, ok = login("MAIN")
    if not check("bar cost: logged in", ok and keys, c.s.screen()):
        c.close()
        return
    key, bar = keys[0], Bar(c, shell_of("MAIN"))
    on = [k for k, item in enumerate(bar.items) if item["key"] == key][0]
    for way in ("hotkey at the prompt", "Enter", "cursor key, hotkey"):
        if way == "Enter":
            bar.go(on)
            answer = c.send("\r")
        else:
            if way != "hotkey at the prompt":
                bar.move("right" if bar.items[bar.at]["right"] != bar.at else "left")
            answer = c.send(key)
        ok = placeholder_reply(c, answer)
        check(f"bar cost: {way} on {key}: the reply waits for its key, no menu first", ok,
              c.s.screen())
        c.send(" ")
        back = at_menu(c, menu) and bar.where() == [bar.at]
        check(f"bar cost: {way} on {key}: the menu back, the bar where it was", back, c.s.screen())
        table.append(["bar cost", "MAIN", way, dict(menu["choices"])[key], "bulletins",
                      f"{len(answer)} bytes to the reply", "yes" if back else "NO", ""])
    c.close()


def cr_lf():
    """A telnet client in binary mode sends CR LF, or CR NUL, for Enter, and
    the board passes the LF on (src/sbbs3/main.cpp:1709-1721) as the cursor
    key down (sbbsdefs.h:595): Enter runs the lit choice, its reply waits
    for a key of the caller's, and the bar stays where it was."""
    menu = menus["MAIN"]
    keys = [k for k, v in menu["keys"].items() if v[0] == "bulletins"]
    set_shell("MAIN")
    c, ok = login("MAIN")
    # The client offers binary, which the board takes (main.cpp:1884-1895).
    c.s._us.add(BINARY)
    c.s._out([IAC, WILL, BINARY])
    c.settle()
    if not check("CR LF: logged in, binary", ok and keys, c.s.screen()):
        c.close()
        return
    bar = Bar(c, shell_of("MAIN"))
    on = [k for k, item in enumerate(bar.items) if item["key"] == keys[0]][0]
    for name, ending in (("CR LF", "\r\n"), ("CR NUL", "\r\0")):
        bar.go(on)
        answer = c.send(ending)
        read = placeholder_reply(c, answer)
        c.send(" ")
        back = at_menu(c, menu) and bar.where() == [on]
        check(f"{name}: Enter on {keys[0]}: the reply waits for a key, then the menu, the bar "
              "where it was", read and back, c.s.screen())
        table.append(["binary", "MAIN", f"{name} on {keys[0]}", dict(menu["choices"])[keys[0]],
                      "bulletins", "reply kept" if read else "reply gone", "yes" if back else "NO",
                      ""])
    c.close()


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
    progs = dict(line.split(" ", 1) for line in sbbs.jsexec(
        "for (var c in xtrn_area.prog) print(c + ' ' + xtrn_area.prog[c].name);").split("\n"))
    if "msweeper" not in progs:
        print("(no msweeper here: the door codes are not tried)")
        return
    scratch = tempfile.mkdtemp()
    open(os.path.join(scratch, "MAIN.DAT"), "w").write(
        "15\nDoor Codes\n(M)\nMines\nA door the board has\n(N)\nNone\nA door it lacks\n")
    open(os.path.join(scratch, "MAIN.KEYS"), "w").write("M door MSWEEPER\nN door GLYNOSUCH\n")
    run = sbbs.install_by_hand(scratch, "MAIN")
    shutil.rmtree(scratch)
    menu = {"name": "MAIN", "title": "Door Codes", "keys": {"M": ["door", "MSWEEPER"],
                                                           "N": ["door", "GLYNOSUCH"]}}
    set_shell("MAIN")
    c = call()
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
    c = call()
    ok = c.login(r"Main .*: *\Z")
    check("the stock shell shows its own main menu, not glymora's art",
          ok and "Starport BBS" not in c.text(), c.s.screen())
    c.close()


# ---- the run ------------------------------------------------------------------

saved_ini = open(main_ini, "rb").read()
xtrn_ini = os.path.join(ctrl, "xtrn.ini")
saved_xtrn = open(xtrn_ini, "rb").read()
had_recycle = os.path.exists(os.path.join(ctrl, "recycle"))
original = during = user_record()
# Some twenty calls a run, more than a level's calls a day may allow.
during = (original[0], original[1], original[2] | UFLAG_L)
had_art_dir = os.path.isdir(art_dir)
saved = {}
# glymora's lock file in each folder it writes into stays after a run.
for path in [os.path.join(mods, n.lower() + ".js") for n in MENUS] + [
        os.path.join(mods, ".glymora.lock")]:
    if os.path.exists(path):
        saved[path] = open(path, "rb").read()
if had_art_dir:
    for name in os.listdir(art_dir):
        saved[os.path.join(art_dir, name)] = open(os.path.join(art_dir, name), "rb").read()
door_dir = tempfile.mkdtemp()
os.chmod(door_dir, 0o755)
door_js = os.path.join(door_dir, "glydoor.js")
open(door_js, "w").write(DOOR_JS)
codes = [v[1] for v in menus["DOORS"]["keys"].values() if v[0] == "door"]
moves = []
try:
    run = install()
    print(run.stderr, end="")
    lines = shell_lines(run.stdout)
    check("glymora wrote the menus and their shells, and the lines to add for "
          + ", ".join(roots), run.returncode == 0
          and [l for l in lines if l.startswith("[")] == [f"[shell:{r}]" for r in roots], run.stdout)
    with open(main_ini, "ab") as f:
        f.write("".join(line + "\n" for line in lines).encode())
    with open(xtrn_ini, "ab") as f:
        f.write(door_sections(codes, door_js).encode())
    check("the board read its configuration again", sbbs.recycle())
    stock_shell()
    session_pass("plain", False)
    door_codes()
    hot_spots()
    forty_columns()
    run = install("--lightbar")
    check("glymora wrote the lightbar shells", run.returncode == 0)
    moves = lightbar_moves()
    enter_cost()
    cr_lf()
    session_pass("enter", True)
    session_pass("hotkey", True)
finally:
    for path in [os.path.join(mods, n.lower() + ".js") for n in MENUS] + [
            os.path.join(mods, ".glymora.lock")]:
        if os.path.exists(path) and path not in saved:
            os.remove(path)
    if os.path.isdir(art_dir):
        shutil.rmtree(art_dir)
    if had_art_dir:
        os.makedirs(art_dir)
    for path, data in saved.items():
        open(path, "wb").write(data)
    open(main_ini, "wb").write(saved_ini)
    open(xtrn_ini, "wb").write(saved_xtrn)
    shutil.rmtree(door_dir)
    user_record(original[0])
    back = sbbs.recycle()
    # One call more, on the board as it was, before the caller's own limit
    # of calls a day is his again.
    after = call()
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
