#!/usr/bin/env bash
# glymora.exe, cross-built with MinGW-w64, run under Wine: every golden case
# and example byte for byte against its committed files, the fault cases
# that need no POSIX, names with other characters and other separators,
# --help and --version, and the pictures byte for byte against the Linux
# program's. Skips (77) where MinGW-w64 or Wine is missing. GLYMORA_WERROR=ON
# in the environment makes the cross build's warnings errors.
#   run_under_wine.sh SOURCE_DIR BUILD_DIR VERSION [LINUX_GLYMORA]
set -uo pipefail
src=$1 build=$2 version=$3 linux=${4:-}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "skipped: no MinGW-w64 (g++-mingw-w64-x86-64-posix)"; exit 77; }
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "skipped: no Wine (wine64)"; exit 77; }
# Debian keeps the server beside wine64, off the PATH.
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
[ -x "$wineserver" ] || { echo "no wineserver beside $wine"; exit 1; }

cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DGLYMORA_WERROR="${GLYMORA_WERROR:-OFF}" >/dev/null &&
  cmake --build "$build" -j"$(nproc)" >/dev/null || { echo "the cross build failed"; exit 1; }
exe=$build/glymora.exe

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
trap '"$wineserver" -k >/dev/null 2>&1; rm -rf "$scratch"' EXIT
# The prefix made once, and its setting-up, which Wine ends in processes of
# its own, waited for; then one server for every run, so that no run starts
# while a server of the last one is going away.
"$wine" wineboot --init >/dev/null 2>&1
timeout 300 "$wineserver" -w
"$wineserver" -p >/dev/null 2>&1 || { echo "wineserver -p failed"; exit 1; }

passed=0 failed=0
check() {  # name, then a command that succeeds when the case holds
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); return; fi
  failed=$((failed + 1)); echo "FAILED: $name"
  # What the last run in the case's folder said, to tell Wine's faults from ours.
  [ -f "$d/status" ] && echo "  exit status $(cat "$d/status")"
  [ -s "$d/err" ] && head -3 "$d/err" | sed 's/^/  stderr: /'
  return 0
}
# Runs glymora.exe in a folder: run DIR ARGS...; leaves out, err, status there.
# A run that hangs is ended (status 124) and fails its case.
run() {
  local dir=$1; shift
  (cd "$dir" && timeout 120 "$wine" "$exe" "$@" </dev/null >out 2>err; echo $? >status)
}
same() { cmp -s "$1" "$2"; }

for case_dir in "$src"/tests/golden/*/; do
  [ -f "$case_dir/input.dat" ] || continue
  name=$(basename "$case_dir")
  d=$scratch/golden-$name; mkdir -p "$d"; cp "$case_dir/input.dat" "$d/MENU.DAT"
  args=()
  [ -f "$case_dir/args" ] && mapfile -t args <"$case_dir/args"
  run "$d" "${args[@]}" MENU.DAT
  check "$name: exit code" same "$d/status" "$case_dir/status"
  # The golden files stand @VERSION@ for the version.
  check "$name: standard output" same <(sed "s/^glymora $version /glymora @VERSION@ /" "$d/out") "$case_dir/stdout"
  check "$name: standard error" same "$d/err" "$case_dir/stderr"
  for f in MENU.RIP MENU.ANS MENU.TXT MENU.40.ANS MENU.40.TXT; do
    if [ -f "$case_dir/$f" ]; then check "$name: $f" same "$d/$f" "$case_dir/$f"
    else check "$name: no $f" test ! -e "$d/$f"; fi
  done
done

# An example beyond ASCII is made with --cp437, as the README shows it.
charset() { if LC_ALL=C grep -q $'[\x80-\xFF]' "$1"; then echo --cp437; fi; }
for datafile in "$src"/examples/*.DAT; do
  name=$(basename "$datafile" .DAT)
  d=$scratch/example-$name; mkdir -p "$d"; cp "$datafile" "$d/"
  run "$d" $(charset "$datafile") "$name.DAT"
  for ext in RIP ANS TXT; do
    if [ -f "$src/examples/$name.$ext" ]; then check "$name.$ext" same "$d/$name.$ext" "$src/examples/$name.$ext"
    else check "no $name.$ext" test ! -e "$d/$name.$ext"; fi
  done
done

# --png: both pictures of every menu that fits, the same bytes as on Linux.
if [ -n "$linux" ]; then
  for datafile in "$src"/examples/*.DAT "$src"/tests/golden/*/input.dat; do
    name=$(basename "$(dirname "$datafile")")-$(basename "$datafile" .DAT)
    d=$scratch/png-$name; mkdir -p "$d/linux"; cp "$datafile" "$d/MENU.DAT"; cp "$datafile" "$d/linux/MENU.DAT"
    (cd "$d/linux" && "$linux" -q --png $(charset "$datafile") MENU.DAT </dev/null >/dev/null 2>&1)
    [ -f "$d/linux/MENU.RIP.png" ] || continue  # refused: no pictures
    run "$d" -q --png $(charset "$datafile") MENU.DAT
    check "$name: MENU.ANS.png" same "$d/MENU.ANS.png" "$d/linux/MENU.ANS.png"
    check "$name: MENU.RIP.png" same "$d/MENU.RIP.png" "$d/linux/MENU.RIP.png"
  done
fi

# The preview in the console's own cells: a grid painted through the
# terminal layer on a console (Wine gives one on a pseudo-terminal), read
# back with ReadConsoleOutputW.
if command -v script >/dev/null; then
  d=$scratch/console; mkdir -p "$d"
  (cd "$d" && timeout 120 script -qec "stty rows 30 cols 100; '$wine' '$build/glymora_console_check.exe' report.txt" \
    /dev/null </dev/null >/dev/null 2>&1)
  check "the console holds the painted cells" grep -qx "console: every cell as painted" "$d/report.txt"
  [ -f "$d/report.txt" ] && grep -v "every cell" "$d/report.txt"
fi

input=$src/tests/golden/worked-example/input.dat
expect() {  # name, dir, status, text standard output ends with
  local name=$1 dir=$2 status=$3 text=$4
  check "$name: exit code" test "$(cat "$dir/status")" = "$status"
  check "$name: message" bash -c '[[ "$(cat "$1")" == *"$2" ]]' _ "$dir/out" "$text"
}
d=$scratch/missing; mkdir -p "$d"; run "$d" NONE.DAT
expect "missing datafile" "$d" 2 "Cannot open input datafile NONE.DAT"
check "missing datafile: reason" same "$d/err" <(printf 'glymora: NONE.DAT: No such file or directory\n')
d=$scratch/folder; mkdir -p "$d/MENU.D"; run "$d" MENU.D
expect "folder as datafile" "$d" 2 "input datafile MENU.D"
d=$scratch/rip-folder; mkdir -p "$d/MENU.RIP"; cp "$input" "$d/MENU.DAT"; run "$d" MENU.DAT
expect "output that is a folder" "$d" 2 "Cannot create output RIPfile MENU.RIP"
check "output that is a folder: nothing else" test ! -e "$d/MENU.TXT"
d=$scratch/read-only; mkdir -p "$d"; cp "$input" "$d/MENU.DAT"; printf 'earlier' >"$d/MENU.RIP"; chmod 444 "$d/MENU.RIP"
run "$d" MENU.DAT
expect "read-only output" "$d" 2 "Cannot create output RIPfile MENU.RIP"
check "read-only output: untouched" same "$d/MENU.RIP" <(printf 'earlier')
d=$scratch/names; mkdir -p "$d/menüs" "$d/sub"; cp "$input" "$d/menüs/MENU.DAT"; cp "$input" "$d/sub/MENU.DAT"
run "$d" menüs/MENU.DAT
check "a folder with other characters" same "$d/menüs/MENU.ANS" "$src/tests/golden/worked-example/MENU.ANS"
run "$d" 'sub\MENU.DAT'
check "backslash separates folders" same "$d/sub/MENU.RIP" "$src/tests/golden/worked-example/MENU.RIP"
# Device names are refused, not opened (AUX.DAT would wait on a serial port).
d=$scratch/devices; mkdir -p "$d"
for name in AUX.DAT nul.dat COM1.DAT lpt2.menu.dat; do
  run "$d" -q "$name"
  check "$name: refused" same "$d/status" <(echo 2)
  check "$name: reason" same "$d/err" <(printf 'glymora: %s: the name of a device on Windows, not of a file\n' "$name")
done
# A run that finds its output folder locked by another: LockFileEx waits,
# says so, and the menu is made once the other lets go. The other's lock
# is a POSIX lock on the lock file's first byte, which is what Wine's
# LockFileEx takes, held until its standard input ends.
within() {  # seconds, then a command: whether it succeeds within that time
  local tenths=$(($1 * 10)); shift
  for ((k = 0; k < tenths; k++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
if command -v python3 >/dev/null; then
  d=$scratch/lock; mkdir -p "$d/menus"; cp "$input" "$d/MENU.DAT"; : >"$d/menus/.glymora.lock"
  exec {holder}> >(python3 -c 'import fcntl, sys
lock = open(sys.argv[1], "r+")
fcntl.lockf(lock, fcntl.LOCK_EX, 1, 0)
open(sys.argv[2], "w").close()
sys.stdin.read()' "$d/menus/.glymora.lock" "$d/held")
  check "the other run's lock is held" within 60 test -e "$d/held"
  # The run keeps no copy of the holder's input, which would hold the lock.
  (exec {holder}>&- && cd "$d" && timeout 120 "$wine" "$exe" -q -o menus MENU.DAT </dev/null >out 2>err
    echo $? >status) &
  waiting=$!
  said='glymora: menus: waiting for another glymora run to finish'
  check "a locked folder: the wait is said" within 100 grep -qx "$said" "$d/err"
  check "a locked folder: nothing written meanwhile" test ! -e "$d/menus/MENU.RIP"
  exec {holder}>&-
  wait "$waiting"
  check "a locked folder: made once let go" same "$d/status" <(echo 0)
  check "a locked folder: said once" same "$d/err" <(echo "$said")
  for f in MENU.RIP MENU.ANS MENU.TXT; do
    check "a locked folder: $f" same "$d/menus/$f" "$src/tests/golden/worked-example/$f"
  done
fi
# Runs that only compare (-n) read the old files while another run renames
# new ones over them: the readers share them for deleting, so no rename is
# refused (it was in about one round of fifteen).
d=$scratch/overlap; mkdir -p "$d/menus"; cp "$input" "$d/A.DAT"; cp "$src/examples/MAIN.DAT" "$d/B.DAT"
refused=0
for ((k = 0; k < 50; k++)); do
  cp "$d/$([ $((k % 2)) = 0 ] && echo A || echo B).DAT" "$d/MENU.DAT"
  for reader in 1 2 3; do (cd "$d" && timeout 120 "$wine" "$exe" -q -n -o menus MENU.DAT </dev/null >/dev/null 2>&1) & done
  run "$d" -q -o menus MENU.DAT
  wait
  [ "$(cat "$d/status")" = 0 ] || { refused=$((refused + 1)); cat "$d/err" >>"$d/refusals"; }
done
check "overlapping readers: no rename refused ($refused of 50)" test "$refused" = 0
[ -s "$d/refusals" ] && sed 's/^/  refused: /' "$d/refusals" | head -5
check "overlapping readers: the last menu whole" same "$d/menus/MENU.ANS" "$src/examples/MAIN.ANS"
d=$scratch/options; mkdir -p "$d"; run "$d" --version
check "--version" bash -c '[ "$(cat "$1")" = "glymora $3" ] && [ "$(cat "$2")" = 0 ]' _ "$d/out" "$d/status" "$version"
run "$d" --help
check "--help" bash -c 'grep -q "glymora -q \*.DAT" "$1" && [ "$(cat "$2")" = 0 ]' _ "$d/out" "$d/status"
run "$d" --watch MENU.DAT
check "--watch is not available" bash -c '[ "$(cat "$1")" = 2 ] && grep -q "not available" "$2"' _ "$d/status" "$d/err"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
