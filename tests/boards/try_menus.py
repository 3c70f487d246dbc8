#!/usr/bin/env python3
"""The example menus and their definitions on a running board: installs
MAIN and FILES (with their .KEYS) into the board's folder with glymora,
logs in with the scripted caller, and checks what a caller sees: the
main menu's art, FILES after `menu FILES`, who is online after `who`, the
placeholder, and that `goodbye` logs off. Everything it replaced is put
back at the end. It builds, fetches and starts nothing; CI does not run it.

  try_menus.py wwiv BBS_DIR [--port 2323] --glymora BIN --bbsclient DIR

WWIV: the menu set BBS_DIR/menus/wwiv; the user is asked NN:, PW:, SY:.
ENiGMA½ has a session of its own: enigma_session.py beside this script."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
ap.add_argument("board", choices=["wwiv"])
ap.add_argument("folder")
ap.add_argument("--port", type=int)
ap.add_argument("--glymora", required=True)
ap.add_argument("--bbsclient", required=True, help="the folder of bbsclient.py and flow.py")
ap.add_argument("--user", default="glytest")
ap.add_argument("--password", default=None)
ap.add_argument("--syspw", default="SYSOP")
a = ap.parse_args()
sys.path.insert(0, a.bbsclient)
from bbsclient import Session  # noqa: E402
import flow  # noqa: E402

examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
results = []


def check(what, ok, screen=""):
    results.append((what, ok))
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok and screen:
        print(screen)


# What glymora writes there, and the other art of the same names, which the
# board would otherwise show.
WRITTEN = {
    "wwiv": ["main.ans", "main.msg", "main.mnu.json", "files.ans", "files.msg", "files.mnu.json",
             "notset.msg"],
}


def install(art_folder, saved):
    """glymora's files for MAIN and FILES into the board's folder; what they
    replace is kept in `saved` to be put back."""
    scratch = tempfile.mkdtemp()
    for name in ("MAIN.DAT", "FILES.DAT", "FILES.KEYS"):
        shutil.copy(os.path.join(examples, name), scratch)
    # B without a line: the placeholder's key.
    keys = open(os.path.join(examples, "MAIN.KEYS")).read().split("\n")
    open(os.path.join(scratch, "MAIN.KEYS"), "w").write(
        "\n".join(line for line in keys if not line.startswith("B ")))
    for name in WRITTEN[a.board]:
        path = os.path.join(art_folder, name)
        if os.path.exists(path):
            saved[path] = open(path, "rb").read()
            os.remove(path)
    run = subprocess.run([a.glymora, "-q", "--board", a.board, "-o", art_folder, "MAIN.DAT",
                          "FILES.DAT"], cwd=scratch, capture_output=True, text=True)
    shutil.rmtree(scratch)
    print(run.stderr, end="")
    check("glymora wrote the menus and their definitions", run.returncode == 0)


def restore(saved, art_folder):
    for name in WRITTEN[a.board]:
        path = os.path.join(art_folder, name)
        if os.path.exists(path) and path not in saved:
            os.remove(path)
    for path, data in saved.items():
        open(path, "wb").write(data)


def press(s, keys, enter):
    flow.press(s, keys, enter)
    return s.text()


def wwiv():
    menus = os.path.join(a.folder, "menus", "wwiv")
    saved = {}
    install(menus, saved)
    try:
        s = Session("127.0.0.1", a.port or 2323, term="ANSI")
        rules = [(r"^NN: *$", a.user + "\r", True), (r"^PW: *$", (a.password or "glypass1") + "\r", True),
                 (r"^SY: *$", a.syspw + "\r", True), (r"More\? \[Y/n/c\] *$", "\r"),
                 (r"Scan All Message Areas For New Messages\? *$", "n"),
                 (r"\[PAUSE\]|Press any key|Hit a key", " ")]
        at_menu = flow.drive(s, rules, done=r"^\[\d+\] \[[^\]\n]*\]: *\Z", limit=90)
        check("the main menu shows glymora's art", at_menu and "Starport BBS Main Menu" in s.text(),
              s.screen())
        text = press(s, "U", False)
        check("who: who is online", "Activity" in text and "Glytest" in text, s.screen())
        press(s, "n", False)
        text = press(s, "B", False)
        check("a key without an action: the placeholder", "not set up yet" in text, s.screen())
        press(s, " ", False)
        text = press(s, "F", False)
        check("menu FILES: the FILES menu", "File Areas" in text and "Send us a file" in text,
              s.screen())
        text = press(s, "Q", False)
        check("back: the main menu again", "Starport BBS Main Menu" in text, s.screen())
        text = press(s, "G", False)
        press(s, "O", False)
        s.settle(2, 10)
        check("goodbye: logged off", s.closed, s.screen())
        s.close()
    finally:
        restore(saved, menus)


wwiv()
failed = [w for w, ok in results if not ok]
print("%d of %d checks failed" % (len(failed), len(results)) if failed else "all checks passed")
sys.exit(1 if failed else 0)
