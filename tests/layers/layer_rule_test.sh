#!/usr/bin/env bash
# The layer rule, checked on the tree: no include runs back up a layer or
# sideways into one a file may not know. The checker itself is tried first on
# planted includes, each in a tree of one file: those that break the rule
# must be found and named, those that keep it must pass.
set -uo pipefail
root=${1:?usage: layer_rule_test.sh SOURCE_DIR}
checker=$(dirname "$0")/check_layers.sh
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# file | include line | what the checker must say ("" where the include keeps the rule)
cases=(
  'src/toolkit/base/geometry.cpp|#include "ui/painter.h"|a layer that src/toolkit/base/ may not know'
  'src/toolkit/runtime/window.cpp|#include "toolkit/testing/testing.h"|a layer that src/toolkit/runtime/ may not know'
  'src/toolkit/look/text.cpp|#include "toolkit/pictures/picture.h"|a layer that src/toolkit/look/ may not know'
  'src/toolkit/platform/platform.cpp|#include "toolkit/runtime/window.h"|a layer that src/toolkit/platform/ may not know'
  'src/toolkit/platform/headless/headless_platform.cpp|#include "toolkit/platform/x11/xlib.h"|a layer that src/toolkit/platform/headless/ may not know'
  'src/symbols/symbol_list.cpp|#include "trick/grid.h"|a layer that src/symbols/ may not know'
  'src/trick/deal.cpp|#include "ui/painter.h"|a layer that src/trick/ may not know'
  'src/ui/label_drawing.cpp|#include "app/globals.h"|a layer that src/ui/ may not know'
  'src/ui/label_drawing.cpp|#include "toolkit/runtime/event_loop.h"|internal to the runtime'
  'tests/window_test.cpp|#include "toolkit/runtime/runtime.h"|internal to the runtime'
  'src/ui/label_drawing.cpp|#include "painter.h"|includes name a file by its path from src/'
  'src/toolkit/runtime/window.cpp|#include <SDL.h>|only src/toolkit/platform/x11/ may include'
  'src/toolkit/platform/headless/headless_platform.cpp|#include <X11/Xlib.h>|only src/toolkit/platform/x11/ may include'
  'src/toolkit/platform/x11/x11_platform.cpp|#include <wayland-client.h>|only src/toolkit/platform/wayland/ may include'
  'src/app/main.cpp|#include <xkbcommon/xkbcommon.h>|only src/toolkit/platform/wayland/ may include'
  'bench/window_bench.cpp|#include <SDL.h>|only src/toolkit/platform/x11/ may include'
  'bench/startup/reference_window.cpp|#include <SDL.h>|'
  'src/toolkit/platform/x11/x11_platform.cpp|#include <SDL_syswm.h>|'
  'src/toolkit/platform/wayland/wayland_platform.cpp|#include <wayland-client.h>|'
  'src/toolkit/testing/testing.cpp|#include "toolkit/runtime/runtime.h"|'
  'src/ui/label_drawing.cpp|#include "trick/grid.h"|'
  'src/app/main.cpp|#include "toolkit/platform/x11/x11_platform.h"|'
  'tests/deal_test.cpp|#include "tests/toolkit_fixture.h"|'
  'tests/wayland_keys_test.cpp|#include <xkbcommon/xkbcommon-keysyms.h>|'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  rm -rf "${planted:?}"/*
  mkdir -p "$planted/$(dirname "$file")"
  printf '%s\n' "$include" >"$planted/$file"
  said=$(bash "$checker" "$planted")
  status=$?
  if [[ -z $expected ]]; then
    ((status == 0)) || fail "$file: $include keeps the rule, yet the checker said: $said"
  elif ((status == 0)); then
    fail "$file: $include breaks the rule, and the checker passed it"
  elif [[ $said != *"$file:1: "*"$expected"* ]]; then
    fail "$file: $include: the checker said \"$said\", not \"$expected\""
  fi
done
((failures == 0)) && echo "the checker judges all ${#cases[@]} planted includes right: it names those that break the rule and passes the others"

said=$(bash "$checker" "$root")
status=$?
if ((status != 0)); then
  fail "includes that break the layer rule:"
  echo "$said"
else
  echo "every include of the tree keeps the layer rule"
fi
((failures == 0))
