#!/usr/bin/env python3
"""Each package's menu definition for the example menus, with and without
their NAME.KEYS, read back by a real parser of its format: JSON and TOML
with Python's own, HJSON with the npm hjson package, JavaScript with node
(node --check, then run with stand-ins for Synchronet); the PCBoard-style
.MNU and Mystic's .mnu by their readers' rules, line by line. Every hotkey
of the menu is bound, and the display file named is the art written.

check_definitions.py GLYMORA SOURCE_DIR BUILD_DIR; exit 77 (skipped) when
node or npm is missing."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import hjson_package  # noqa: E402

glymora, source, build = (os.path.abspath(a) for a in sys.argv[1:4])
here = os.path.dirname(os.path.abspath(__file__))
examples = os.path.join(source, "examples")
failures = []


def fail(case, text):
    failures.append(f"{case}: {text}")


def node(*args):
    return subprocess.run(["node", *args], capture_output=True, text=True, env=env)


env = hjson_package.env(build)


def hotkeys(datafile):
    """The keys the board reads for the menu's choices: upper-cased,
    visible ones, each once."""
    lines = open(datafile, encoding="utf-8").read().split("\n")
    keys = []
    for k in range(2, len(lines), 3):
        key = lines[k][1:2]
        if key.strip() and key.upper() not in keys:
            keys.append(key.upper())
    return keys


def lines_of(path):
    # A line ends at CR LF, LF or CR, as Pascal's ReadLn and DOS read them.
    return re.split(r"\r\n|\r|\n", open(path, "rb").read().decode("cp437"))


def wwiv(path, name, out, lightbar):
    # WWIV's texts are code page 437 bytes.
    menu = json.loads(open(path, "rb").read().decode("cp437"))["menu"]
    for item in menu["items"]:
        if not item["actions"] or not all(a["cmd"] for a in item["actions"]):
            raise ValueError(f"item {item['item_key']} has no command")
    return [i["item_key"] for i in menu["items"]], name  # WWIV shows the menu's own name


def enigma(path, name, out, lightbar):
    result = node(os.path.join(here, "enigma_menu.js"), path)
    if result.returncode != 0:
        raise ValueError(result.stderr)
    blocks = json.loads(result.stdout)
    block = blocks["glymora" + name[:1].upper() + name[1:]]
    # Without random off, ENiGMA picks among every art file of the name.
    if block["config"].get("random") is not False or block["config"].get("cls") is not True:
        raise ValueError(f"config {block['config']}")
    # The blocks of glymora's own that a key leads to stand beside it.
    for action in block["actions"]:
        if action in ("@menu:glymoraNotSet", "@menu:glymoraNewScan") and action[6:] not in blocks:
            raise ValueError(f"{action} is not defined")
    # The new scan pauses before the menu comes back over what it said.
    scan = blocks.get("glymoraNewScan")
    if scan and (scan["module"] != "new_scan" or scan["config"].get("pause") is not True):
        raise ValueError(f"glymoraNewScan {scan}")
    if lightbar != (block["module"] == "@userModule:glymoralb"):
        raise ValueError("a lightbar runs glymora's module, and only a lightbar does")
    if lightbar:
        enigma_lightbar(path, "glymora" + name[:1].upper() + name[1:], out, block)
    return block["keys"], block["art"]


def enigma_lightbar(path, block_name, out, block):
    """The module over the block, with stand-ins for the board: the first
    choice lit, each cursor key repainting the choice it leaves and the one
    the art puts there and nothing else, Enter and the hot keys running
    their own submit entries, and nothing left behind."""
    result = node(os.path.join(here, "enigma_lightbar.js"), os.path.join(out, "glymoralb.js"),
                  path, block_name)
    if result.returncode != 0:
        raise ValueError(result.stderr)
    run = json.loads(result.stdout)
    items = block["config"]["bar"]["items"]
    cursor = block["config"]["bar"]["cursor"]
    art = open(os.path.join(out, block["art"] + ".ans"), "rb").read().decode("cp437")
    for item in items:
        plain = [re.sub(r"\|[0-9]{2}", "", item[k]).replace("||", "|") for k in ("normal", "lit")]
        if plain[0] != plain[1] or item["normal"] == item["lit"] or plain[0] not in art:
            raise ValueError(f"item {item['key']}: {item['normal']!r} and {item['lit']!r}")
    if cursor[0] <= max(i["row"] for i in items):
        raise ValueError(f"the cursor parks at {cursor}, on the art")

    def cell(index, look):
        return {"row": items[index]["row"], "column": items[index]["column"],
                "text": items[index][look]}
    park = {"row": cursor[0], "column": cursor[1], "text": ""}
    if run["first"] != [{"text": "\x1b[?25l"}, cell(0, "lit"), park]:
        raise ValueError(f"first drawn {run['first']}")
    for m in run["moves"]:
        here_ = items[m["from"]]
        # Up and down: the nearest choice in the column; left and right:
        # the one beside on the row; none, the bar stays.
        if m["move"] in ("up", "down"):
            others = [(abs(i["row"] - here_["row"]), k) for k, i in enumerate(items)
                      if i["column"] == here_["column"] and
                      (i["row"] < here_["row"]) == (m["move"] == "up") and i["row"] != here_["row"]]
        else:
            others = [(abs(i["column"] - here_["column"]), k) for k, i in enumerate(items)
                      if i["row"] == here_["row"] and
                      (i["column"] < here_["column"]) == (m["move"] == "left") and
                      i["column"] != here_["column"]]
        want = min(others)[1] if others else m["from"]
        drawn = [cell(m["from"], "normal"), cell(want, "lit"), park] if want != m["from"] else []
        if m["to"] != want or m["drawn"] != drawn:
            raise ValueError(f"{m['move']} from {here_['key']}: to {m['to']}, drew {m['drawn']}")
    submit = dict(zip(block["keys"], block["actions"]))
    for item, ran in zip(items, run["enter"]):
        if ran != [{"command": item["key"], "action": submit[item["key"]]}]:
            raise ValueError(f"Enter on {item['key']} ran {ran}")
    for key, ran in run["hotkeys"].items():
        if ran != [{"command": key.upper(), "action": submit[key.upper()]}]:
            raise ValueError(f"the hot key {key} ran {ran}")
    left = run["left"]
    if left["listeners"] or left["ran"] or not left["base"] or left["drawn"] != [
            {"text": "\x1b[?25h"}]:
        raise ValueError(f"after leaving: {left}")


def synchronet(path, name, out, lightbar):
    check = node("--check", path)
    if check.returncode != 0:
        raise ValueError(check.stderr)
    result = node(os.path.join(here, "sbbs_shell.js"), path)
    if result.returncode != 0:
        raise ValueError(result.stderr)
    menu = json.loads(result.stdout)
    # Read as bytes, as Synchronet reads it: the art's name is the file's.
    menu["file"] = os.fsdecode(menu["file"].encode("latin1"))
    bar = menu["lightbar"]
    if lightbar != (bar is not None):
        raise ValueError("a lightbar shell has a bar, and only a lightbar shell has")
    if bar:
        # Lit in reverse where each label cell stands; down, right, up, left,
        # down, then Enter, which runs the current choice.
        first = bar["items"][0]
        if any(d["attr"] != 0x71 for d in bar["drawn"]) or bar["drawn"][0]["y"] != first["y"]:
            raise ValueError(f"drawn {bar['drawn'][0]}")
        # The art as the board prints it: a mouse hot spot @`TEXT`CMD@ shows
        # its TEXT (src/sbbs3/atcodes.cpp:142-170).
        ansi = re.sub(r"@[~`]([^~`@]*)[~`][^@]*@", r"\1",
                      open(os.path.join(out, menu["file"] + ".ans"), "rb").read().decode("cp437"))
        for item in bar["items"]:
            if item["text"].strip() not in ansi:
                raise ValueError(f"{item['text']!r} is not in the art")
        # Every cursor key leads to a choice of the bar, along its row or
        # its column.
        for item in bar["items"]:
            if item["key"] not in menu["keys"]:
                raise ValueError(f"the bar's {item['key']!r} is not in the command table")
            for way, keep in (("up", "x"), ("down", "x"), ("left", "y"), ("right", "y")):
                to = item[way]
                if not (isinstance(to, int) and 0 <= to < len(bar["items"])):
                    raise ValueError(f"{way} from {item['key']!r} leads to {to!r}")
                if bar["items"][to][keep] != item[keep]:
                    raise ValueError(f"{way} from {item['key']!r} leaves its line")
        moves = list(zip(bar["drawn"], bar["drawn"][1:]))
        for (a, b), axis in zip(moves, ("y", "x", "y", "x", "y")):
            other = "x" if axis == "y" else "y"
            if b[other] != a[other]:
                raise ValueError(f"a move along {axis} went from {a} to {b}")
        final = bar["drawn"][-1]
        chosen = [i["key"] for i in bar["items"] if (i["x"], i["y"]) == (final["x"], final["y"])]
        if bar["ran"] != chosen:
            raise ValueError(f"Enter runs {bar['ran']}, the bar is on {chosen}")
    return menu["keys"], menu["file"]


def talisman(path, name, out, lightbar):
    menu = tomllib.load(open(path, "rb"))
    for item in menu["menuitem"]:
        if not item["command"]:
            raise ValueError(f"item {item['hotkey']} has no command")
    return [i["hotkey"] for i in menu["menuitem"]], menu["menu"]["gfile"]


def pcboard(path, name, out, lightbar):
    # MNUSPEC.DOC's lines, as Icy Board's importer splits them.
    lines = lines_of(path)
    display = lines[1].split(",")
    if len(display) != 4 or any(f not in ("0", "1") for f in display[1:]):
        raise ValueError("the display-file line wants four fields")
    prompts = int(lines[3])
    at = 4 + prompts
    keys = []
    for line in lines[at + 1:at + 1 + int(lines[at])]:
        fields = line.split(",")
        if len(fields) != 4 or not 0 <= int(fields[1]) <= 255 or not 0 <= int(fields[2]) <= 21:
            raise ValueError(f"option line {line!r}")
        keys.append(fields[0])
    return keys, os.path.basename(display[0]) + "G"


def mystic(path, name, out, lightbar):
    # TMenuData.Load: 14 lines, then per item 23 lines and 6 per command.
    lines = lines_of(path)
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines[3]) < 5 or not lines[3].isdigit():
        raise ValueError("the flags line")
    keys, bars, at = [], [], 14
    while at < len(lines):
        commands = int(lines[at + 22])
        for c in range(commands):
            if len(lines[at + 23 + 6 * c]) != 2:
                raise ValueError("a command is two letters")
        keys.append(lines[at + 3])
        # TextLo, TextHi, X, Y, then the up, down, left and right jumps.
        bars.append((lines[at + 1], lines[at + 2], int(lines[at + 7]), int(lines[at + 8]),
                     [int(j) for j in lines[at + 12:at + 16]]))
        at += 23 + 6 * commands
    if at != len(lines):
        raise ValueError("lines left over")
    if lightbar != (lines[3][1] == "2"):
        raise ValueError("a lightbar is the grid menu type, and only a lightbar is")
    if lightbar:
        ansi = open(os.path.join(out, lines[8] + ".ans"), "rb").read().decode("cp437")
        for low, high, x, y, jumps in bars:
            if not low:
                continue
            plain = [re.sub(r"\|[0-9]{2}", "", t) for t in (low, high)]
            if plain[0] != plain[1] or low == high or plain[0].strip() not in ansi:
                raise ValueError(f"item at {x},{y}: {low!r} and {high!r}")
            for jump, keep in zip(jumps, (2, 2, 3, 3)):  # up, down keep X; left, right keep Y
                if jump == 0:  # none: the bar stays, and nothing is drawn
                    continue
                if not 1 <= jump <= len(bars):
                    raise ValueError(f"item at {x},{y} jumps to item {jump} of {len(bars)}")
                target = bars[jump - 1]
                if (not target[0] or target[keep] != (x, y)[keep - 2]
                        or (target[2], target[3]) == (x, y)):
                    raise ValueError(f"item at {x},{y} jumps to {target[2]},{target[3]}")
    return keys, lines[8]


def icyboard(path, name, out, lightbar):
    # As Menu::load reads it, with serde's names (icy_board/menu.rs:44-77,
    # commands.rs:813-875).
    menu = tomllib.load(open(path, "rb"))
    if menu["menu_type"] != "Hotkey" or not menu["title"]:
        raise ValueError(f"menu_type {menu['menu_type']}")
    art = open(os.path.join(out, os.path.basename(menu["display_file"]) + "g"), "rb").read()
    for command in menu["commands"]:
        if not command["actions"] or not all(a["command_type"] for a in command["actions"]):
            raise ValueError(f"command {command['keyword']} does nothing")
        if "display" in command:
            x, y = command["position"]
            low, high = command["display"], command["lighbar_display"]
            if low[4:] != high[4:] or low[:4] != "@X17" or high[:4] != "@X71":
                raise ValueError(f"{command['keyword']}: {low!r} and {high!r}")
            if not (0 <= x < 80 and 0 <= y < 25) or low[4:].strip().encode("cp437") not in art:
                raise ValueError(f"{command['keyword']} at {x},{y}")
    return [c["keyword"] for c in menu["commands"]], os.path.basename(menu["display_file"])


packages = {  # --board: the definition's name, its reader, the art's extension, its texts' encoding
    "wwiv": ("{}.mnu.json", wwiv, ".ans", "cp437"),
    "enigma": ("{}.hjson", enigma, ".ans", "utf-8"),
    "synchronet": ("{}.js", synchronet, ".ans", "cp437"),
    "talisman": ("{}.toml", talisman, ".ans", "utf-8"),
    "pcboard": ("{}.MNU", pcboard, "", "cp437"),
    "mystic": ("{}.mnu", mystic, ".ans", "cp437"),
    "icyboard": ("{}.mnu", icyboard, "g", "utf-8"),
}

# The packages glymora writes a lightbar menu for (--lightbar).
lightbars = {"enigma", "synchronet", "mystic", "icyboard"}
# Icy Board's own menu is written for the lightbar alone.
lightbar_only = {"icyboard"}

# HAUPT.DAT's letters beyond ASCII, kept in code page 437 (--cp437), with
# keys of its own.
haupt_keys = "D files\nN messages\nS doors\nP chat\nA goodbye\n"
haupt_letters = set(open(os.path.join(examples, "HAUPT.DAT"), encoding="utf-8").read()) | set(
    open(os.path.join(examples, "HAUPT.ANS"), "rb").read().decode("cp437"))
cases = [(menu, with_keys, board, lightbar) for menu in ("MAIN", "FILES", "DOORS", "HAUPT")
         for with_keys in (True, False) for board in packages
         for lightbar in (False, True)
         if (lightbar and board in lightbars) or (not lightbar and board not in lightbar_only)
         if menu != "HAUPT" or with_keys]
for menu, with_keys, board, lightbar in cases:
            pattern, read, extension, encoding = packages[board]
            cp437 = menu == "HAUPT"
            case = (f"{board} {menu}{' with' if with_keys else ' without'} {menu}.KEYS"
                    f"{' --lightbar' if lightbar else ''}")
            with tempfile.TemporaryDirectory() as scratch:
                shutil.copy(os.path.join(examples, menu + ".DAT"), scratch)
                keys_file = os.path.join(examples, menu + ".KEYS")
                if with_keys and os.path.exists(keys_file):
                    shutil.copy(keys_file, scratch)
                if cp437:
                    open(os.path.join(scratch, "HAUPT.KEYS"), "w").write(haupt_keys)
                out = os.path.join(scratch, "out")
                os.mkdir(out)
                run = subprocess.run([glymora, "-q", "--board", board, "-o", "out", menu + ".DAT"]
                                     + (["--lightbar"] if lightbar else [])
                                     + (["--cp437"] if cp437 else []),
                                     cwd=scratch, capture_output=True, text=True)
                if run.returncode != 0:
                    fail(case, f"exit {run.returncode}: {run.stderr}")
                    continue
                name = menu if board == "pcboard" else menu.lower()
                path = os.path.join(out, pattern.format(name))
                try:
                    bound, art = read(path, menu.lower(), out, lightbar)
                except Exception as error:  # the parser's own complaint
                    fail(case, f"{os.path.basename(path)} does not read: {error!r}")
                    continue
                if cp437:
                    # Every letter beyond ASCII reads back as the letter in
                    # the package's encoding.
                    try:
                        text = open(path, "rb").read().decode(encoding)
                        if not {ch for ch in text if ord(ch) > 127} <= haupt_letters:
                            raise ValueError(f"the letters beyond ASCII read back as {text!r}")
                    except ValueError as error:  # UnicodeDecodeError too
                        fail(case, f"{os.path.basename(path)} as {encoding}: {error}")
                wanted = hotkeys(os.path.join(scratch, menu + ".DAT"))
                if sorted(bound) != sorted(wanted) or len(bound) != len(set(bound)):
                    fail(case, f"binds {bound}, the menu's keys are {wanted}")
                if not os.path.exists(os.path.join(out, art + extension)):
                    fail(case, f"names the display file {art!r}, which is not the art written")

# Choices no key reaches, a ( ) heading and a key an earlier choice has, in
# both columns and one to a row: each lightbar passes them by.
def keyless_datafile(keys, wide):
    text = "15\nMain\n"
    for key in keys:
        label, about = ("Choose one", "") if key == " " else (key + " choice", "d" * (40 if wide else 1))
        text += f"({key})\n{label}\n{about}\n"
    return text


keyless = [  # the keys, descriptions too wide for two to a row, the layout
    ("ABCD F", False, "classic"),
    ("ABCD F", True, "large"),
    ("ABCDaEb", False, "large"),
    ("ABCDaEb", True, "large"),
    (" ABCD", True, "large"),
]
for keys, wide, layout in keyless:
    for board in sorted(lightbars):
        pattern, read, extension, encoding = packages[board]
        case = f"{board} --lightbar --layout={layout}, keys {keys!r}{' one to a row' if wide else ''}"
        with tempfile.TemporaryDirectory() as scratch:
            open(os.path.join(scratch, "KEYLESS.DAT"), "w").write(keyless_datafile(keys, wide))
            run = subprocess.run([glymora, "-q", "--board", board, "--lightbar",
                                  f"--layout={layout}", "KEYLESS.DAT"],
                                 cwd=scratch, capture_output=True, text=True)
            if run.returncode != 0:
                fail(case, f"exit {run.returncode}: {run.stderr}")
                continue
            if "the one without a lightbar" in run.stderr:
                fail(case, f"the lightbar is wanted: {run.stderr}")
            path = os.path.join(scratch, pattern.format("keyless"))
            try:
                bound, art = read(path, "keyless", scratch, True)
            except Exception as error:  # the parser's own complaint
                fail(case, f"{os.path.basename(path)} does not read: {error!r}")
                continue
            wanted = hotkeys(os.path.join(scratch, "KEYLESS.DAT"))
            if sorted(bound) != sorted(wanted) or len(bound) != len(set(bound)):
                fail(case, f"binds {bound}, the menu's keys are {wanted}")

# Letters beyond ASCII kept in code page 437 (--cp437) reach a TOML file as
# UTF-8, which is all TOML may hold.
with tempfile.TemporaryDirectory() as scratch:
    open(os.path.join(scratch, "CAFE.DAT"), "wb").write(
        b"15\nCaf\x82\n(C)\nCaf\x82\nCoffee\n(M)\nMail\nd\n")
    run = subprocess.run([glymora, "-q", "--cp437", "--board", "icyboard", "--lightbar",
                          "CAFE.DAT"], cwd=scratch, capture_output=True)
    try:
        menu = tomllib.load(open(os.path.join(scratch, "cafe.mnu"), "rb"))
        if menu["title"] != "Caf\u00e9" or menu["commands"][0]["display"].rstrip() != "@X17af\u00e9":
            raise ValueError(menu)
    except Exception as error:
        fail("icyboard, code page 437 letters", repr(error))



def made(board, datafile, data, keys=None, lightbar=False, folder="out", args=()):
    """One run for one datafile in a scratch folder: the folder, the run
    (its exit and standard error) and the folder the files went to. The
    caller removes the scratch folder."""
    scratch = tempfile.mkdtemp()
    open(os.path.join(scratch, datafile), "wb").write(data)
    if keys is not None:
        stem = datafile[:datafile.rindex(".")]
        open(os.path.join(scratch, stem + ".KEYS"), "wb").write(keys)
    out = os.path.join(scratch, folder)
    os.mkdir(out)
    run = subprocess.run([glymora, "-q", "--board", board, "-o", folder, datafile]
                         + (["--lightbar"] if lightbar else []) + list(args),
                         cwd=scratch, capture_output=True)
    return scratch, run, out


# Texts and names a definition must quote: raw text with a tab and a control
# character, and datafiles whose names hold a blank, a letter beyond ASCII
# and a line feed. Each file reads back with its format's parser, holds the
# text as it was, and names the art as it was written.
two_items = b"15\nMain\n(F)\nFiles\nd\n(M)\nMail\nd\n"
for board, keys, file, item_f, wanted in (  # the definition, and F's command and data
        ("talisman", b"F raw talisman SUBMENU\tfiles\x01x\n", "main.toml",
         lambda m: [(i["command"], i.get("data")) for i in m["menuitem"] if i["hotkey"] == "F"],
         ("SUBMENU", "files\x01x")),
        ("icyboard", b"F raw icyboard PrintText a\tb\x01c\n", "main.mnu",
         lambda m: [(c["actions"][0]["command_type"], c["actions"][0]["parameter"])
                    for c in m["commands"] if c["keyword"] == "F"],
         ("PrintText", "a\tb\x01c")),
        ("wwiv", b"F raw wwiv PrintFile a\tb\x01c\n", "main.mnu.json",
         lambda m: [(i["actions"][0]["cmd"], i["actions"][0]["data"])
                    for i in m["menu"]["items"] if i["item_key"] == "F"],
         ("PrintFile", "a\tb\x01c"))):
    scratch, run, out = made(board, "MAIN.DAT", two_items, keys, lightbar=board == "icyboard")
    try:
        data = open(os.path.join(out, file), "rb").read()
        menu = json.loads(data.decode("cp437")) if board == "wwiv" else tomllib.loads(
            data.decode("utf-8"))
        if item_f(menu) != [wanted]:
            raise ValueError(f"F runs {item_f(menu)}")
    except Exception as error:  # the parser's own complaint
        fail(f"{board}, raw text with a tab and a control character",
             f"exit {run.returncode}, {file}: {error!r}")
    shutil.rmtree(scratch)

name_boards = [("enigma", False), ("enigma", True), ("talisman", False), ("icyboard", True),
               ("synchronet", False), ("synchronet", True), ("wwiv", False)]
for datafile in ("Main Menu.DAT", "MEN\u00dc.DAT", "MA\nIN.DAT"):
    for board, lightbar in name_boards:
        pattern, read, extension, _ = packages[board]
        case = f"{board} {datafile!r}{' --lightbar' if lightbar else ''}"
        scratch, run, out = made(board, datafile, two_items, lightbar=lightbar)
        # Glymora lower-cases ASCII letters alone.
        name = "".join(c.lower() if c.isascii() else c for c in datafile[:-4])
        try:
            if run.returncode != 0:
                raise ValueError(f"exit {run.returncode}: {run.stderr!r}")
            bound, art = read(os.path.join(out, pattern.format(name)), name, out, lightbar)
            if sorted(bound) != ["F", "M"]:
                raise ValueError(f"binds {bound}")
            if not os.path.exists(os.path.join(out, art + extension)):
                raise ValueError(f"names the art {art!r}, which is not a file written")
        except Exception as error:  # the parser's own complaint
            fail(case, repr(error))
        shutil.rmtree(scratch)

# A --cp437 menu named in UTF-8: its letters are converted to UTF-8 once,
# its name not at all.
for board, lightbar in (("enigma", False), ("talisman", False), ("icyboard", True)):
    pattern, read, extension, _ = packages[board]
    scratch, run, out = made(board, "MEN\u00dc.DAT", b"15\nMen\x9a\n(F)\nF\x81r\nd\n(M)\nMail\nd\n",
                             lightbar=lightbar, args=["--cp437"])
    path = os.path.join(out, pattern.format("men\u00dc"))
    try:
        bound, art = read(path, "men\u00dc", out, lightbar)
        text = open(path, "rb").read().decode("utf-8")
        # The name's and the title's Ü; Icy Board's label cells have the ü.
        wanted = {"\u00dc", "\u00fc"} if board == "icyboard" else {"\u00dc"}
        if {c for c in text if ord(c) > 127} != wanted:
            raise ValueError(f"the letters read back as {text!r}")
        if art.split("/")[-1] != "men\u00dc" or not os.path.exists(os.path.join(out, art + extension)):
            raise ValueError(f"names the art {art!r}")
    except Exception as error:
        fail(f"{board} MEN\u00dc.DAT --cp437", repr(error))
    shutil.rmtree(scratch)

# A PCBoard option line is four fields split at commas: the hotkey , cannot
# be one, so it is left out, with a warning; every other key is bound.
scratch, run, out = made("pcboard", "MAIN.DAT", b"15\nMain\n(,)\nComma\nd\n(F)\nFiles\nd\n",
                         b", files\nF files\n")
try:
    bound, _ = pcboard(os.path.join(out, "MAIN.MNU"), "main", out, False)
    if bound != ["F"] or b"key ',' (Comma): its key holds a comma" not in run.stderr:
        raise ValueError(f"binds {bound}; {run.stderr!r}")
except Exception as error:
    fail("pcboard, the hotkey ,", repr(error))
shutil.rmtree(scratch)

# Mystic draws a menu again after a command when the item's first flag says
# so, and its art clears the screen: every item redraws, and a command whose
# reply would be wiped unread is followed by a pause (GT |CR|PA), one that
# pauses itself or leaves the menu is not. A door runs by its code as the
# command line; the prompt is the menu's footer.
keys_menu = b"15\nMain\n" + b"".join(b"(%c)\nK%c\nd\n" % (k, k) for k in b"EUFQGLRX")
for lightbar in (False, True):
    scratch, run, out = made("mystic", "MAIN.DAT", keys_menu,
                             b"E mail\nU who\nF menu FILES\nQ back\nG goodbye\nL door LORD\n"
                             b"R raw mystic GL\n", lightbar=lightbar)
    case = f"mystic, what each key runs{' --lightbar' if lightbar else ''}"
    try:
        lines = lines_of(os.path.join(out, "main.mnu"))
        runs, flags, at = {}, set(), 14
        while at + 23 <= len(lines):
            count = int(lines[at + 22])
            runs[lines[at + 3]] = [tuple(lines[at + 23 + 6 * c + k] for k in (0, 2, 3))
                                   for c in range(count)]  # the name, data and jump
            flags.add(lines[at + 5][0])
            at += 23 + 6 * count
        pause = ("GT", "|CR|PA", "0")
        wanted = {"E": [("MC", "", "0"), pause], "U": [("NW", "", "0")], "F": [("GS", "files", "0")],
                  "Q": [("GR", "", "0")], "G": [("GH", "", "0")], "L": [("DG", "LORD", "0"), pause],
                  "R": [("GL", "", "0")],
                  "X": [("GT", "|CR|15This choice is not set up yet.|07|CR", "0"), pause]}
        for key, commands in wanted.items():
            if runs.get(key) != commands:
                fail(f"{case}, key {key}", f"{runs.get(key)}, not {commands}")
        if flags != {"1"} or lines[7] != "|CR|09Selection|03: |11":
            fail(case, f"redraw flags {flags}, footer {lines[7]!r}")
    except Exception as error:  # the reader's own complaint
        fail(case, repr(error))
    shutil.rmtree(scratch)

# A door line leads ENiGMA to the operator's menu for the door, named by
# the door's code as written.
scratch, run, out = made("enigma", "MAIN.DAT", two_items, b"F door LORD\nM door bre-2\n")
try:
    read = node(os.path.join(here, "enigma_menu.js"), os.path.join(out, "main.hjson"))
    block = json.loads(read.stdout)["glymoraMain"]
    actions = dict(zip(block["keys"], block["actions"]))
    if actions != {"F": "@menu:doorLORD", "M": "@menu:doorbre-2"} or run.stderr:
        raise ValueError(f"{actions}; {run.stderr!r}")
except Exception as error:
    fail("enigma, door lines", repr(error))
shutil.rmtree(scratch)

# The example menus made in one run with ENiGMA's lightbar share one module.
with tempfile.TemporaryDirectory() as scratch:
    for menu in ("MAIN", "FILES", "DOORS"):
        for ext in (".DAT", ".KEYS"):
            shutil.copy(os.path.join(examples, menu + ext), scratch)
    run = subprocess.run([glymora, "-q", "--board", "enigma", "--lightbar", "MAIN.DAT",
                          "FILES.DAT", "DOORS.DAT"], cwd=scratch, capture_output=True, text=True)
    modules = [n for n in os.listdir(scratch) if n.startswith("glymoralb")]
    if run.returncode != 0 or modules != ["glymoralb.js"]:
        fail("enigma --lightbar, three menus in one run", f"exit {run.returncode}: {run.stderr}"
             f"; {modules}")

# Raw text a line-based file cannot hold (a comma in a .MNU field, a
# carriage return in a Mystic line) gets the placeholder, with a warning
# that names the field; the file reads as its reader reads it.
for board, keys, file, read, warning in (
        ("pcboard", b"F raw pcboard 7,A,B\n", "MAIN.MNU", pcboard, b"its INFO holds a comma"),
        ("mystic", b"F raw mystic GT a\rb\n", "main.mnu", mystic, b"its data holds a carriage")):
    scratch, run, out = made(board, "MAIN.DAT", two_items, keys)
    try:
        bound, _ = read(os.path.join(out, file), "main", out, False)
        if sorted(bound) != ["F", "M"] or b"key 'F' (Files): " + warning not in run.stderr:
            raise ValueError(f"binds {bound}; {run.stderr!r}")
    except Exception as error:
        fail(f"{board}, raw text it cannot hold", repr(error))
    shutil.rmtree(scratch)

# WWIV shows the menu again as soon as a command returns, and the art
# clears the screen: a command that can leave words there is followed by a
# Pause, one that pauses itself or leaves the menu is not. A door is run by
# its chain's description. A key without an action prints the placeholder
# from the menu set's folder, by its name.
keys_menu = b"15\nMain\n" + b"".join(b"(%c)\nK%c\nd\n" % (k, k) for k in b"EUFQGLRX")
scratch, run, out = made("wwiv", "MAIN.DAT", keys_menu,
                         b"E mail\nU who\nF menu FILES\nQ back\nG goodbye\nL door LORD\n"
                         b"R raw wwiv LastCallers\n", folder="glyset")
try:
    menu = json.loads(open(os.path.join(out, "main.mnu.json"), "rb").read().decode("cp437"))
    runs = {i["item_key"]: [(a["cmd"], a["data"]) for a in i["actions"]]
            for i in menu["menu"]["items"]}
    pause = ("Pause", "")
    wanted = {"E": [("ReadEMail", ""), pause], "U": [("WHO", "")], "F": [("MENU", "files")],
              "Q": [("ReturnFromMenu", "")], "G": [("Goodbye", "")],
              "L": [("RunDoor", "LORD"), pause], "R": [("LastCallers", "")],
              "X": [("PrintFile", "../menus/glyset/notset.msg"), pause]}
    for key, commands in wanted.items():
        if runs.get(key) != commands:
            fail(f"wwiv, what key {key} runs", f"{runs.get(key)}, not {commands}")
except Exception as error:  # the parser's own complaint
    fail("wwiv, what each key runs", repr(error))
shutil.rmtree(scratch)

for line in failures:
    print("FAILED:", line)
print(f"{len(failures)} failed" if failures else "every definition reads back")
sys.exit(1 if failures else 0)
