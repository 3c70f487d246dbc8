#!/usr/bin/env python3
"""The definitions' string writers, read back by each format's real parser:
every byte 0x00-0xFF, and names with blanks, quotes, line ends, separators
and letters beyond ASCII, as texts, names, keys and comments, through the
JSON, TOML, HJSON and JavaScript writers (Python's json and tomllib, the
npm hjson package, node), and as fields of the line-based files. A text
(code page 437 bytes) reads back as its letters, a name as its bytes, a
comment leaves the document as it was; a line field reads back as itself
or is refused, where it holds what would end it.

check_quoting.py QUOTE_TABLE BUILD_DIR; exit 77 (skipped) when node or npm
is missing."""
import json
import os
import subprocess
import sys
import tomllib

sys.dont_write_bytecode = True  # nothing left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import hjson_package  # noqa: E402

table, build = (os.path.abspath(a) for a in sys.argv[1:3])
env = hjson_package.env(build)
failures = []

names = [s.encode() for s in (
    "Main Menu", 'say "hi"', "it's", "back\\slash", "line\nbreak", "cr\rhere", "tab\there",
    "\x00nul", "\x1b[0m", "del\x7f", "men\u00fc", "\u65e5\u672c", "\u2028sep\u2029", "\U0001f600",
    "]]\n[[case]]\nvalue = 1", "*/ // # --", "{}:,[]", "'''", "\u00a0\u0085", "a\r\nb", "")]
every_byte = bytes(range(256))
texts = [bytes([b]) for b in range(256)] + [every_byte, b"Caf\x82 \x9a\xe1", b"\x9a\n\x81\t"]
single_bytes = [bytes([b]) for b in range(256)]


def valid_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def run(*args, data):
    return subprocess.run([table, *args], input=data, capture_output=True, check=True).stdout


def node(script, document, encoding):
    """A JavaScript or HJSON document as node reads it: its cases as JSON."""
    result = subprocess.run(["node", "-e", script], input=document, capture_output=True,
                            env=dict(env, ENCODING=encoding))
    if result.returncode != 0:
        raise ValueError(result.stderr.decode(errors="replace"))
    return json.loads(result.stdout)


READ_JS = """
const vm = require("vm");
const source = require("fs").readFileSync(0, process.env.ENCODING);
const context = {};
vm.runInNewContext(source, context);
process.stdout.write(JSON.stringify(context.result.map(
  (c) => typeof c === "object" ? Object.keys(c) : c)));
"""
READ_HJSON = """
const hjson = require("hjson");
const source = require("fs").readFileSync(0, "utf8");
process.stdout.write(JSON.stringify(hjson.parse(source).cases));
"""


def read(form, encoding, document):
    """The cases' values as the format's parser reads them, in order: a
    key case gives its key."""
    if form == "json":
        return [list(c) if isinstance(c, dict) else c
                for c in json.loads(document.decode(encoding))][:-1]
    if form == "toml":
        return [list(c)[0] if "value" not in c else c["value"]
                for c in tomllib.loads(document.decode("utf-8"))["case"]]
    if form == "hjson":
        return [c["value"] if "value" in c else list(c) for c in node(READ_HJSON, document, "utf8")]
    return node(READ_JS, document, "latin1" if encoding == "cp437" else "utf8")


def expected(kind, data, encoding):
    """What a case reads back as: a text its letters, a name its bytes (in
    a code page 437 file, the bytes as its letters), a comment nothing."""
    if kind == "comment":
        return "ok"
    if kind == "text" or encoding == "cp437":
        return data.decode("cp437")
    return data.decode("utf-8")


def as_letters(value, form, encoding):
    """A value the parser read, as the letters of the file's encoding."""
    if form == "javascript" and encoding == "cp437":
        return value.encode("latin1").decode("cp437")
    return value


writers = [("json", "cp437"), ("json", "utf8"), ("toml", "utf8"), ("hjson", "utf8"),
           ("javascript", "cp437"), ("javascript", "utf8")]
for form, encoding in writers:
    cases = [("text", t) for t in texts]
    for kind in ("name", "key") + (("comment",) if form != "json" else ()):
        # A UTF-8 file names only UTF-8 names: the generators refuse others.
        cases += [(kind, n) for n in names + single_bytes
                  if encoding == "cp437" or valid_utf8(n)]
    document = run(form, encoding, data=b"".join(
        f"{kind} {data.hex()}\n".encode() for kind, data in cases))
    case = f"{form} in {encoding}"
    try:
        if encoding == "utf8":
            document.decode("utf-8")  # UnicodeDecodeError if not
        values = read(form, encoding, document)
    except Exception as error:  # the parser's own complaint
        failures.append(f"{case}: does not read: {error!r}")
        continue
    if len(values) != len(cases):
        failures.append(f"{case}: {len(values)} values for {len(cases)} strings")
        continue
    for (kind, data), value in zip(cases, values):
        if kind == "key":
            value = value[0] if isinstance(value, list) and len(value) == 1 else value
        want = expected(kind, data, encoding)
        if as_letters(value, form, encoding) != want:
            failures.append(f"{case}: {kind} {data!r} reads back as {value!r}, not {want!r}")

# JavaScript engines before ES2019 end a line at U+2028 and U+2029, even
# inside a string: neither may stand in the file as it is.
document = run("javascript", "utf8", data=b"name " + "\u2028\u2029".encode().hex().encode() + b"\n")
if "\u2028".encode() in document or "\u2029".encode() in document:
    failures.append(f"javascript: U+2028 or U+2029 stands as it is in {document!r}")

# Line-based fields: each reads back as one line, itself, or is refused
# where it holds a line end (or, in a .MNU line's field, a comma).
for form, ends in (("lines", b"\r\n"), ("fields", b"\r\n,")):
    cases = texts + names
    document = run(form, data=b"".join(f"text {c.hex()}\n".encode() for c in cases))
    # One line a case, where a line ends at CR, LF or CR LF as ReadLn reads them.
    lines = document.split(b"\n")[:-1]
    if len(lines) != len(cases):
        failures.append(f"{form}: {len(lines)} lines for {len(cases)} fields")
        continue
    for data, line in zip(cases, lines):
        holds = not any(e in data for e in ends)
        if holds and line != b"+" + data:
            failures.append(f"{form}: {data!r} is written as {line!r}")
        if not holds and not line.startswith(b"-the field holds "):
            failures.append(f"{form}: {data!r}, which a field cannot hold, is written as {line!r}")

for line in failures[:40]:
    print("FAILED:", line)
print(f"{len(failures)} failed" if failures else "every string reads back")
sys.exit(1 if failures else 0)
