#!/usr/bin/env bash
# examples/make-all on a copy of the examples: each made with its own
# options, the committed outputs byte for byte, and WIDE.DAT's refusal
# the one message.
set -uo pipefail
src=$1 glymora=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src/examples" "$work/"
GLYMORA=$glymora sh "$work/examples/make-all" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { echo "examples: make-all ended with $status"; cat "$work/err"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^glymora: WIDE.DAT: longest label " "$work/err" ||
  { echo "examples: more than WIDE.DAT's refusal on standard error:"; cat "$work/err"; exit 1; }
failed=0
for made in "$work"/examples/*.RIP "$work"/examples/*.ANS "$work"/examples/*.TXT; do
  cmp -s "$made" "$src/examples/$(basename "$made")" || { echo "examples: $(basename "$made") differs"; failed=1; }
done
for committed in "$src"/examples/*.RIP "$src"/examples/*.ANS "$src"/examples/*.TXT; do
  [ -f "$work/examples/$(basename "$committed")" ] || { echo "examples: $(basename "$committed") not made"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "examples: every example made by make-all, WIDE.DAT refused"
exit "$failed"
