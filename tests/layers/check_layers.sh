#!/usr/bin/env bash
# check_layers.sh ROOT: checks every #include of the program's sources, its
# tests, its benchmark and its screenshot tool against the layer rule, and
# prints each include that breaks it. Exit status 1 when one does.
#
# The program's modules point one way, app -> ui -> trick -> symbols ->
# toolkit; inside the toolkit, base <- pictures, look, platform <- runtime <-
# testing, and a platform's implementation knows only the platform interface
# and base. The runtime's inner headers stay inside it (and its testing
# seams). SDL and Xlib are included only in platform/x11/, Wayland and its
# companions only in platform/wayland/ (and in the tests of that platform's
# decisions, and in the start-up comparison's own programs). Includes name a
# file by its path from src/, or a test's helper by its path from the top.
set -uo pipefail
root=${1:?usage: check_layers.sh ROOT}

readonly base='toolkit/base/'
readonly interface='toolkit/platform/[^/]+$'
readonly inner='toolkit/runtime/(runtime|event_loop|animation|message_box)\.h$'
readonly toolkit="$base|toolkit/pictures/|toolkit/look/|$interface|toolkit/runtime/"

# What a file in a folder may include from the tree, longest folder first.
allowed_for() {
  case $1 in
    src/toolkit/base/*) echo "^($base)" ;;
    src/toolkit/pictures/*) echo "^($base|toolkit/pictures/)" ;;
    src/toolkit/look/*) echo "^($base|toolkit/look/)" ;;
    src/toolkit/platform/x11/*) echo "^($base|$interface|toolkit/platform/x11/)" ;;
    src/toolkit/platform/wayland/*) echo "^($base|$interface|toolkit/platform/wayland/)" ;;
    src/toolkit/platform/headless/*) echo "^($base|$interface|toolkit/platform/headless/)" ;;
    src/toolkit/platform/*) echo "^($base|$interface)" ;;
    src/toolkit/runtime/*) echo "^($toolkit)" ;;
    src/toolkit/testing/*) echo "^($toolkit|toolkit/platform/headless/|toolkit/testing/)" ;;
    src/symbols/*) echo "^($toolkit|symbols/)" ;;
    src/trick/*) echo "^($toolkit|symbols/|trick/)" ;;
    src/ui/*) echo "^($toolkit|symbols/|trick/|ui/)" ;;
    # The entry chooses the platform the program runs on.
    src/app/*) echo "^($toolkit|toolkit/platform/(x11|wayland)/|symbols/|trick/|ui/|app/)" ;;
    *) echo "^($toolkit|toolkit/platform/(x11|wayland|headless)/|toolkit/testing/|symbols/|trick/|ui/|app/|tests/)" ;;
  esac
}

# The system's headers that belong to one platform's folder.
platform_of_system_header() {
  case $1 in
    SDL*|SDL2/*|X11/*) echo x11 ;;
    wayland-*|xkbcommon/*|libdecor*|*-client-protocol.h) echo wayland ;;
  esac
}

readonly include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

broken=0
report() {
  echo "$1: $2"
  broken=1
}

while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $include_line ]] || continue
  quote=${BASH_REMATCH[1]}
  header=${BASH_REMATCH[2]}
  where="${file#"$root"/}:$line"
  relative=${file#"$root"/}

  platform=$(platform_of_system_header "$header")
  if [[ -n $platform ]]; then
    # A test of a platform's own decisions may name its library's constants;
    # the start-up comparison's reference window and driver are no part of the
    # program, but a plain window on the same stack and its stopwatch.
    [[ $relative == src/toolkit/platform/$platform/* || $relative == tests/* || $relative == bench/startup/* ]] ||
      report "$where" "includes <$header>, which only src/toolkit/platform/$platform/ may include"
    continue
  fi
  [[ $quote == '"' ]] || continue

  if [[ ! $header =~ / ]]; then
    report "$where" "includes \"$header\": includes name a file by its path from src/ (a test's helper from the top)"
  elif [[ $header =~ $inner && $relative != src/toolkit/runtime/* && $relative != src/toolkit/testing/* ]]; then
    report "$where" "includes \"$header\", which is internal to the runtime"
  elif [[ ! $header =~ $(allowed_for "$relative") ]]; then
    report "$where" "includes \"$header\", a layer that ${relative%/*}/ may not know"
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.c' '^[[:space:]]*#[[:space:]]*include' \
           "$root/src" "$root/tests" "$root/bench" "$root/tools/screenshot" 2>/dev/null | sort)

exit "$broken"
