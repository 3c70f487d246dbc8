#!/usr/bin/env python3
"""The Windows .zip that cpack makes from the MinGW-w64 cross build: its
names against zip.list and the examples, glymora.exe a 64-bit Windows
program, the manual, README and release notes the source's text with CR LF
line ends, the examples byte for byte. Skips (77) where MinGW-w64 is
missing. GLYMORA_WERROR=ON in the environment makes warnings errors.
  check_zip.py SOURCE_DIR BUILD_DIR VERSION"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

src, build, version = sys.argv[1:4]
if shutil.which("x86_64-w64-mingw32-g++-posix") is None:
    print("skipped: no MinGW-w64 (g++-mingw-w64-x86-64-posix)")
    sys.exit(77)

# The same settings as run_under_wine.sh, which uses this build after it.
werror = os.environ.get("GLYMORA_WERROR", "OFF")
subprocess.run(["cmake", "-S", src, "-B", build, f"-DCMAKE_TOOLCHAIN_FILE={src}/cmake/mingw-w64-x86_64.cmake",
                "-DCMAKE_BUILD_TYPE=Release", f"-DGLYMORA_WERROR={werror}"], check=True, stdout=subprocess.DEVNULL)
subprocess.run(["cmake", "--build", build, f"-j{min(os.cpu_count() or 1, 8)}"], check=True, stdout=subprocess.DEVNULL)

failures = []
with tempfile.TemporaryDirectory() as out:
    subprocess.run(["cpack", "-G", "ZIP", "-B", out], cwd=build, check=True, stdout=subprocess.DEVNULL)
    path = os.path.join(out, f"glymora-{version}-win64.zip")
    print(os.path.basename(path))
    with zipfile.ZipFile(path) as package:
        files = {info.filename: package.read(info) for info in package.infolist() if not info.is_dir()}
        names = {info.filename for info in package.infolist()}
top = f"glymora-{version}-win64/"
with open(os.path.join(os.path.dirname(__file__), "zip.list")) as listed:
    expected = {line.strip().replace("@VERSION@", version) for line in listed if line.strip()}
examples = sorted(os.listdir(os.path.join(src, "examples")))
expected |= {top + "examples/" + name for name in examples}
# Folders are entries of their own; only the examples' is named above.
for missing in sorted(expected - names):
    failures.append(f"{missing} is missing")
for extra in sorted(names - expected):
    failures.append(f"{extra} should not be there")

exe = files.get(top + "glymora.exe", b"")
pe = struct.unpack_from("<I", exe, 0x3C)[0] if len(exe) > 0x40 else 0
if exe[:2] != b"MZ" or exe[pe:pe + 6] != b"PE\0\0\x64\x86":
    failures.append("glymora.exe is not a 64-bit Windows program")


def read(name):
    with open(os.path.join(src, name), "rb") as f:
        return f.read()


for name, source in (("GLYMORA.DOC", "GLYMORA.DOC"), ("README.txt", "README.md"), ("NEWS.txt", "NEWS")):
    text = files.get(top + name, b"")
    if b"\n" in text.replace(b"\r\n", b""):
        failures.append(f"{name} has a line end that is not CR LF")
    if text.replace(b"\r\n", b"\n") != read(source):
        failures.append(f"{name} is not {source}'s text")
for name in examples:
    if files.get(top + "examples/" + name) != read(os.path.join("examples", name)):
        failures.append(f"examples/{name} is not the example's bytes")

for failure in failures:
    print("FAILED:", failure)
if not failures:
    print(f"zip: {len(names)} names, each as it should be")
sys.exit(1 if failures else 0)
