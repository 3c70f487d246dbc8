#!/usr/bin/env python3
"""The rows Mystic's prompt takes under the art, seen on a running Mystic
1.10: the most choices --layout=large holds with --board mystic, two to a
row, installed as GLYMORA.DOC's Mystic guide says (--bbs-dir, the mv its
run prints), then the caller's screen at the main menu read two ways: by
libvterm, which holds the cursor in column 80, and by a screen that goes to
the next row at once after column 80, as SyncTERM's does (sbbs
src/conio/cterm.c:2131-2175, its last-column flag off, :2010) and as
Mystic's own does (mdl/m_output_linux.pas:449-490). On both the frame's
top stays on row 2, nothing scrolls, the prompt is on row 25, and with
--lightbar each bar is drawn on its label. Puts back what it replaced.
--choices N tries N choices instead, as far as the glymora given makes
them. It builds, fetches and starts nothing; CI does not run it.

  mystic_prompt_rows.py MYSTIC_DIR [--host ::1] [--port 2324] --glymora BIN
                        --bbsclient DIR [--choices N]"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("folder")
ap.add_argument("--host", default="::1")
ap.add_argument("--port", type=int, default=2324)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default="glypass1")
ap.add_argument("--choices", type=int)
a = ap.parse_args()
a.glymora = os.path.abspath(a.glymora)
sys.dont_write_bytecode = True  # nothing left in the client's folder
sys.path.insert(0, a.bbsclient)
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402

KEYS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
PROMPT = r"Selection: *$"
text_dir, menu_dir = os.path.join(a.folder, "text"), os.path.join(a.folder, "menus")
TOUCHED = [os.path.join(text_dir, n) for n in ("main.ans", "main.asc", ".glymora.lock")] + [
    os.path.join(menu_dir, n) for n in ("main.mnu", "main.mnu.new", ".glymora.lock")]
failures = []


def check(what, ok, detail=""):
    print(("ok      " if ok else "FAILED  ") + what, flush=True)
    if not ok:
        failures.append(what)
        if detail:
            print(detail)


def datafile(folder, n):
    lines = ["4", "Prompt Rows Main Menu"]
    for k, key in enumerate(KEYS[:n]):
        lines += [f"({key})", f"{key}choice{k:02d}", f"Item {k:02d}"]
    open(os.path.join(folder, "MAIN.DAT"), "w").write("\n".join(lines) + "\n")
    open(os.path.join(folder, "MAIN.KEYS"), "w").write("G goodbye\n")


def most(scratch):
    """The most choices glymora makes for Mystic's large layout."""
    for n in range(len(KEYS), 0, -1):
        datafile(scratch, n)
        if subprocess.run([a.glymora, "-q", "-n", "--board", "mystic", "--layout=large",
                           "MAIN.DAT"], cwd=scratch, capture_output=True).returncode == 0:
            return n
    return 0


def wrapping_screen(data):
    """The rows of a screen that goes to the next row at once after column
    80, and the rows scrolled since the last clear."""
    rows, r, c, scrolled = [[" "] * 80 for _ in range(25)], 1, 1, 0

    def down():
        nonlocal r, scrolled
        if r == 25:
            rows.pop(0)
            rows.append([" "] * 80)
            scrolled += 1
        else:
            r += 1
    i = 0
    while i < len(data):
        m = re.match(rb"\x1b\[([0-9;]*)([A-Za-z])", data[i:])
        if m:
            args = [int(x or 0) for x in m.group(1).split(b";")] if m.group(1) else []
            if m.group(2) in b"Hf":
                r = min(25, max(1, args[0] if args else 1))
                c = min(80, max(1, args[1] if len(args) > 1 else 1))
            elif m.group(2) == b"J" and args == [2]:
                rows, scrolled = [[" "] * 80 for _ in range(25)], 0
            i += m.end()
        elif data[i] == 0x1b:
            i += 3 if data[i + 1:i + 2] == b"(" else 2
        else:
            if data[i] == 13:
                c = 1
            elif data[i] == 10:
                down()
            elif data[i] >= 32:
                rows[r - 1][c - 1] = bytes([data[i]]).decode("cp437")
                c += 1
                if c > 80:
                    c = 1
                    down()
            i += 1
    return ["".join(row).rstrip() for row in rows], scrolled


def bars(path):
    """Each lightbar item's hotkey and label cell as the art draws them
    (│K│label), the index in its row where that starts, and the row: from
    its text, X and Y as TMenuData.Load reads them."""
    lines = re.split(r"\r\n|\n", open(path, "rb").read().decode("cp437"))
    found, at = [], 14
    while at + 23 <= len(lines):
        if lines[at + 2]:
            found.append(("\u2502" + lines[at + 3] + "\u2502"
                          + re.sub(r"\|[0-9]{2}", "", lines[at + 2]),
                          int(lines[at + 7]) - 4, int(lines[at + 8])))
        at += 23 + 6 * int(lines[at + 22])
    return found


def menu_seen(lightbar):
    s = Session(a.host, a.port, term="ANSI")
    rules = [(r"Enter your user name: *$", a.user + "\r", True),
             (r"Password: *$", a.password + "\r", True), (r"\bPause\b", " ")]
    ok = flow.drive(s, rules, done=PROMPT + r"\Z", limit=90, quiet=1.5)
    s.close()
    form = "lightbar" if lightbar else "plain menu"
    check(f"{form}: logged in to the menu", ok, s.screen())
    seen = {"libvterm": (s.lines(), None), "wraps at once": wrapping_screen(bytes(s.raw))}
    for how, (rows, scrolled) in seen.items():
        where = f"{form}, {how}"
        check(f"{where}: the frame's top on row 2", rows[1].startswith(" " * 9 + "\u250c"),
              "\n".join(rows))
        check(f"{where}: the prompt on row 25", re.match(PROMPT, rows[24]) is not None,
              "\n".join(rows))
        if scrolled is not None:
            check(f"{where}: no row scrolled", scrolled == 0, f"{scrolled} rows")
        if lightbar:
            off = [(t, x, y) for t, x, y in bars(os.path.join(menu_dir, "main.mnu"))
                   if rows[y - 1][x:x + len(t)] != t]
            check(f"{where}: each bar on its label", not off, f"{off}\n" + "\n".join(rows))


saved = {p: (open(p, "rb").read(), os.stat(p)) if os.path.exists(p) else None for p in TOUCHED}
try:
    with tempfile.TemporaryDirectory() as scratch:
        n = a.choices or most(scratch)
        print(f"{n} choices")
        datafile(scratch, n)
        for lightbar in (False, True):
            options = ["--lightbar"] if lightbar else []
            run = subprocess.run([a.glymora, "--board", "mystic", "--layout=large",
                                  "--bbs-dir=" + a.folder, "MAIN.DAT"] + options,
                                 cwd=scratch, capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL)
            mv = re.search(r"to take glymora's: mv\s+(\S+)\s+(\S+)", run.stdout)
            if mv:
                os.replace(mv.group(1), mv.group(2))
            elif run.returncode != 0:
                check(f"glymora made {n} choices", False, run.stderr)
                break
            menu_seen(lightbar)
finally:
    for path, kept in saved.items():
        if kept is None:
            if os.path.exists(path):
                os.remove(path)
        else:
            open(path, "wb").write(kept[0])
            os.utime(path, ns=(kept[1].st_atime_ns, kept[1].st_mtime_ns))
print("%d checks failed" % len(failures) if failures else "all checks passed")
sys.exit(1 if failures else 0)
