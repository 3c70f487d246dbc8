#!/usr/bin/env bash
# The .deb that cpack makes from the release build (linked statically, as
# the README builds it): its files with their modes and owners against
# deb.list and the examples, its control fields, its changelog's version,
# lintian with no error (its warnings shown), and the install test on its
# files unpacked; a package for another machine (arm64) runs its program
# under qemu. Skips (77) where dpkg-deb, lintian or the cross compiler is
# missing. GLYMORA_WERROR=ON in the environment makes warnings errors.
#   check_deb.sh SOURCE_DIR BUILD_DIR VERSION [TOOLCHAIN_FILE]
set -uo pipefail
src=$1 build=$2 version=$3 toolchain=${4:-}
for tool in dpkg-deb lintian; do
  command -v $tool >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
cross=()
if [ -n "$toolchain" ]; then
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER \(.*\))$/\1/p' "$toolchain")
  command -v "$compiler" >/dev/null || { echo "skipped: no $compiler"; exit 77; }
  cross=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
fi

here=$(dirname "$0")
# Builds take at most 8 cores: the machine is shared with other tests.
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
cmake -S "$src" -B "$build" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release -DGLYMORA_STATIC=ON -DGLYMORA_TESTS=OFF \
  -DGLYMORA_WERROR="${GLYMORA_WERROR:-OFF}" >/dev/null &&
  cmake --build "$build" -j"$jobs" >/dev/null || { echo "the release build failed"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}
arch=$(dpkg-deb -f "$deb" Architecture)
echo "$(basename "$deb")"

failed=0
fail() { echo "FAILED: $*"; failed=1; }
# Mode, owner and name of every file; sizes and times are the build's.
{ cat "$here/deb.list"; (cd "$src/examples" && ls -A) | sed 's|^|-rw-r--r-- root/root ./usr/share/doc/glymora/examples/|'; } |
  sort >"$out/expected"
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort >"$out/actual"
diff -u "$out/expected" "$out/actual" >"$out/list.diff" || { fail "the files (- expected, + packaged):"; cat "$out/list.diff"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glymora ] || fail "Package: $(field Package)"
[[ "$(field Version)" =~ ^${version//./\\.}-[0-9]+$ ]] || fail "Version $(field Version) is not a revision of $version"
[ -z "$(field Depends)" ] || fail "Depends: $(field Depends) (a static program needs nothing)"
for name in Maintainer Section Priority Description; do [ -n "$(field $name)" ] || fail "no $name"; done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/glymora/changelog.Debian.gz | gzip -dc | head -n 1 |
  grep -qF "glymora ($(field Version)) " || fail "the changelog's newest entry is not $(field Version)"

lintian "$deb" >"$out/lintian" 2>&1
status=$?
grep -v '^running with root privileges' "$out/lintian"
[ $status -eq 0 ] || fail "lintian: errors"

if [ "$arch" = "$(dpkg --print-architecture)" ]; then
  bash "$here/../install_test.sh" --deb "$deb" "$version" || failed=1
else
  # Another machine's program: its --version under qemu.
  declare -A emulators=([arm64]=qemu-aarch64)
  qemu=${emulators[$arch]:-}
  if [ -n "$qemu" ] && command -v "$qemu" >/dev/null; then
    dpkg-deb -x "$deb" "$out/root"
    [ "$("$qemu" "$out/root/usr/bin/glymora" --version)" = "glymora $version" ] || fail "the packaged program's --version"
  else
    echo "not run: the $arch program (no ${qemu:-emulator})"
  fi
fi
[ $failed -eq 0 ] && echo "package: $arch, files, fields and lintian as they should be"
[ $failed -eq 0 ]
