#!/usr/bin/env bash
# The README's picture is what the program draws now: the screenshot tool,
# run afresh, writes the same bytes as the committed docs/screenshot.png.
#
# Usage: bash screenshot_test.sh <screenshot tool> <committed picture>
set -euo pipefail
[[ $# -eq 2 && -x $1 && -f $2 ]] || { echo "usage: bash $0 <screenshot tool> <committed picture>" >&2; exit 2; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/xinglan-screenshot.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$1" "$tmp/screenshot.png"
if ! cmp -s "$tmp/screenshot.png" "$2"; then
  echo "FAIL: $2 is not what the program draws now; build the \`screenshot\` target to rewrite it" >&2
  exit 1
fi
echo "ok: $2 is what the program draws"
