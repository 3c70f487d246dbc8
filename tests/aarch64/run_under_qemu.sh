#!/usr/bin/env bash
# glymora cross-built for 64-bit ARM (Raspberry Pi OS, Debian arm64) and run
# under qemu-aarch64: every golden case and example against its committed
# files, the exit status, standard output and standard error, and every file
# the run writes byte for byte, none missing and none more. The build has
# no --png (no zlib for arm64 without a foreign dpkg architecture): a case
# that needs it is skipped and named. Skips (77) where the cross compiler or
# qemu-aarch64 is missing. GLYMORA_WERROR=ON in the environment makes the
# cross build's warnings errors.
#   run_under_qemu.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
src=$1 build=$2 version=$3
command -v aarch64-linux-gnu-g++ >/dev/null || { echo "skipped: no cross compiler (g++-aarch64-linux-gnu)"; exit 77; }
qemu=$(command -v qemu-aarch64 || command -v qemu-aarch64-static) || { echo "skipped: no qemu-aarch64 (qemu-user)"; exit 77; }

# Builds take at most 8 cores: the machine is shared with other tests.
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
cmake -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DGLYMORA_WERROR="${GLYMORA_WERROR:-OFF}" >/dev/null &&
  cmake --build "$build" -j"$jobs" >/dev/null || { echo "the cross build failed"; exit 1; }
bin=$build/glymora

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0
check() {  # name, then a command that succeeds when the case holds
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); return; fi
  failed=$((failed + 1)); echo "FAILED: $name"
  [ -f "$d/status" ] && echo "  exit status $(cat "$d/status")"
  [ -s "$d/err" ] && head -3 "$d/err" | sed 's/^/  stderr: /'
  return 0
}
# Runs the program in DIR/run: run DIR ARGS...; leaves out, err and status
# in DIR, beside the folder whose every file is the run's. A run that hangs
# is ended (status 124) and fails its case.
run() {
  local dir=$1; shift
  (cd "$dir/run" && timeout 60 "$qemu" "$bin" "$@" </dev/null >../out 2>../err; echo $? >../status)
}
same() { [ -f "$1" ] && [ -f "$2" ] && cmp -s "$1" "$2"; }
# The files of two folders together, less those named after the folders.
files() {
  local a=$1 b=$2; shift 2
  { ls -A "$a"; ls -A "$b"; } | grep -vxF "${@/#/-e}" | sort -u
}

check "an aarch64 program" test "$(od -An -tu2 -j18 -N2 "$bin" | tr -d ' ')" = 183
check "linked statically" bash -c '! aarch64-linux-gnu-readelf -lW "$1" | grep -q INTERP' _ "$bin"

for case_dir in "$src"/tests/golden/*/; do
  [ -f "$case_dir/input.dat" ] || continue
  name=$(basename "$case_dir")
  args=()
  [ -f "$case_dir/args" ] && mapfile -t args <"$case_dir/args"
  if [ ${#args[@]} -gt 0 ] && printf '%s\n' "${args[@]}" | grep -q '^--png'; then
    echo "skipped: $name needs --png, which this build lacks"
    continue
  fi
  d=$scratch/golden-$name; mkdir -p "$d/run"; cp "$case_dir/input.dat" "$d/run/MENU.DAT"
  run "$d" "${args[@]}" MENU.DAT
  check "$name: exit code" same "$d/status" "$case_dir/status"
  # The golden files stand @VERSION@ for the version.
  # and an installed program's closing banner, where a built one names the
  # manual page beside it.
  sed "s/glymora $version /glymora @VERSION@ /g" "$d/out" |
    perl -0pe 's/beside the examples in the source tree,\nand the manual page: man [^\n]*/beside the examples in share\/doc\/glymora,\nand the manual page: man glymora/' >"$d/out.marked"
  check "$name: standard output" same "$d/out.marked" "$case_dir/stdout"
  check "$name: standard error" same "$d/err" "$case_dir/stderr"
  # The painted screen is the golden test's, drawn in its own process.
  while IFS= read -r f; do
    check "$name: $f" same "$d/run/$f" "$case_dir/$f"
  done < <(files "$case_dir" "$d/run" input.dat args status stdout stderr screen.dump MENU.DAT .glymora.lock)
done

# An example beyond ASCII is made with --cp437, as the README shows it.
for datafile in "$src"/examples/*.DAT; do
  name=$(basename "$datafile" .DAT)
  d=$scratch/example-$name; mkdir -p "$d/run"; cp "$datafile" "$d/run/"
  charset=()
  LC_ALL=C grep -q $'[\x80-\xFF]' "$datafile" && charset=(--cp437)
  run "$d" "${charset[@]}" "$name.DAT"
  check "$name: exit code" grep -qx '[01]' "$d/status"
  for ext in RIP ANS TXT; do
    if [ -f "$src/examples/$name.$ext" ]; then check "$name.$ext" same "$d/run/$name.$ext" "$src/examples/$name.$ext"
    else check "no $name.$ext" test ! -e "$d/run/$name.$ext"; fi
  done
done

d=$scratch/options; mkdir -p "$d/run"
run "$d" --version
check "--version" bash -c '[ "$(cat "$1")" = "glymora $3" ] && [ "$(cat "$2")" = 0 ]' _ "$d/out" "$d/status" "$version"
cp "$src/examples/MAIN.DAT" "$d/run/"
run "$d" --png MAIN.DAT
check "--png is not in this build" bash -c '[ "$(cat "$1")" = 2 ] && grep -q "built without" "$2"' _ "$d/status" "$d/err"

echo "aarch64: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
