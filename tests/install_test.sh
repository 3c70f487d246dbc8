#!/usr/bin/env bash
# An install into a scratch prefix has the program, the manual page, the
# manual, the release notes and the examples, and the installed program runs.
set -euo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/glymora share/man/man1/glymora.1 share/doc/glymora/GLYMORA.DOC share/doc/glymora/NEWS \
         share/doc/glymora/examples/MAIN.DAT share/doc/glymora/examples/MAIN.ANS; do
  [ -f "$prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done
[ "$("$prefix/bin/glymora" --version)" = "glymora $version" ] || { echo "install: --version"; exit 1; }
work=$(mktemp -d "$prefix/run.XXXXXX")
cp "$prefix/share/doc/glymora/examples/MAIN.DAT" "$work/"
(cd "$work" && "$prefix/bin/glymora" MAIN.DAT </dev/null >"$work/out")
# Installed, the program's manual page is one man finds by name.
grep -q "and the manual page: man glymora$" "$work/out" || { echo "install: the closing banner's manual page"; exit 1; }
grep -q "glymora $version" "$prefix/share/man/man1/glymora.1" || { echo "install: the manual page's version"; exit 1; }
cmp "$work/MAIN.ANS" "$prefix/share/doc/glymora/examples/MAIN.ANS"
echo "install: all there, and the installed program runs"
