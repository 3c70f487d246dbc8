#!/usr/bin/env bash
# An install into a scratch prefix, or the .deb's files unpacked into a
# scratch root, holds the files of tests/packages/deb.list and the examples
# and no others: the program, the manual page, the manual, the README, the
# release notes; the package's own files (the page gzipped, copyright,
# changelog, lintian's overrides) in the .deb alone. The installed program
# runs.
#   install_test.sh BUILD_DIR VERSION
#   install_test.sh --deb PACKAGE VERSION
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/root"
# The package's files under /usr, with the examples of the source tree.
{ sed -n 's|^-[^ ]* [^ ]* \./usr/||p' "$src/tests/packages/deb.list"
  (cd "$src/examples" && ls -A) | sed 's|^|share/doc/glymora/examples/|'; } >"$scratch/packaged"
if [ "$1" = --deb ]; then
  version=$3 prefix=$scratch/root/usr man=share/man/man1/glymora.1.gz
  dpkg-deb -x "$2" "$scratch/root"
  sort "$scratch/packaged" >"$scratch/expected"
else
  version=$2 prefix=$scratch/root man=share/man/man1/glymora.1
  cmake --install "$1" --prefix "$prefix" >/dev/null
  { grep -vxF -e share/man/man1/glymora.1.gz -e share/doc/glymora/copyright \
      -e share/doc/glymora/changelog.Debian.gz -e share/lintian/overrides/glymora "$scratch/packaged"
    echo $man; } | sort >"$scratch/expected"
fi
(cd "$prefix" && find . -type f -printf '%P\n' | sort) >"$scratch/installed"
diff -u "$scratch/expected" "$scratch/installed" || { echo "install: the files (- expected, + installed)"; exit 1; }
[ "$("$prefix/bin/glymora" --version)" = "glymora $version" ] || { echo "install: --version"; exit 1; }
work=$(mktemp -d "$scratch/run.XXXXXX")
cp "$prefix/share/doc/glymora/examples/MAIN.DAT" "$work/"
(cd "$work" && "$prefix/bin/glymora" MAIN.DAT </dev/null >"$work/out")
# Installed, the program's manual page is one man finds by name.
grep -q "and the manual page: man glymora$" "$work/out" || { echo "install: the closing banner's manual page"; exit 1; }
gzip -dcf "$prefix/$man" | grep -q "glymora $version" || { echo "install: the manual page's version"; exit 1; }
cmp "$work/MAIN.ANS" "$prefix/share/doc/glymora/examples/MAIN.ANS"
echo "install: all there, and the installed program runs"
