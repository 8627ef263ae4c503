#!/usr/bin/env bash
# Displays of every depth an X server offers today: 24 bits a pixel, 16 (as
# on small or remote displays) and 30 (ten bits a colour) show the same
# window, as far as their pixels can hold it; 8 bits (as old VNC servers
# offer) the program cannot draw on, and says so with status 255 instead of
# showing a blank window.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

readonly BALL=(165 117)

# shot_without_chance OUT: the client area as shown, with the animated ball
# and the table of each deal's symbols blacked out.
shot_without_chance() {
  e2e_shot "$E2E_TMP/depth.png"
  e2e_crop "$E2E_TMP/depth.png" "$1"
  convert "$1" -fill black -draw 'rectangle 77,9 252,224' -draw 'rectangle 360,0 679,526' "$1"
}

# show_at DEPTH: the program on a display DEPTH bits deep, covered then
# revealed; leaves its covered client area in $E2E_TMP/covered-DEPTH.png.
show_at() {
  echo "--- a display $1 bits deep"
  e2e_start_xvfb 1024x768 "$1"
  e2e_start_program
  e2e_wait_state covered "depth $1, first sight"
  shot_without_chance "$E2E_TMP/covered-$1.png"
  e2e_click "${BALL[@]}"
  e2e_wait_state revealed "depth $1, ball pressed"
  e2e_key "$E2E_MAIN" Escape
  e2e_expect_exit 0 "depth $1, Esc"
  # Notes of X errors (SDL waking a window that has just gone) are all it may say.
  ! grep -qv ': X error .*; carrying on$' "$E2E_TMP/program.err" ||
    e2e_fail "depth $1: standard error: $(cat "$E2E_TMP/program.err")"
  e2e_stop_xvfb
}

# same_as_24 DEPTH MOST: the covered window at DEPTH differs from the one at
# 24 bits by at most MOST (RMSE, 0 to 1).
same_as_24() {
  local metric distance
  metric=$(compare -metric RMSE "$E2E_TMP/covered-$1.png" "$E2E_TMP/covered-24.png" null: 2>&1) || true
  distance=$(sed -n 's/.*(\(.*\))/\1/p' <<<"$metric")
  awk -v d="$distance" -v most="$2" 'BEGIN { exit !(d != "" && d <= most) }' ||
    e2e_fail "depth $1: the window differs from the one at 24 bits (RMSE $metric, at most $2 expected)"
  e2e_ok "depth $1: the window as at 24 bits (RMSE $metric)"
}

show_at 24
show_at 30
same_as_24 30 0.001

show_at 16
same_as_24 16 0.02

echo "--- a display 8 bits deep"
e2e_start_xvfb 1024x768 8
status=0
timeout -s KILL 10 env -u WAYLAND_DISPLAY PATH="$E2E_TMP/bin:$PATH" "$E2E_PROGRAM" >"$E2E_TMP/out" 2>"$E2E_TMP/err" ||
  status=$?
((status == 255)) || e2e_fail "depth 8: exit status $status, expected 255 ($(cat "$E2E_TMP/err"))"
expected="xinglan: cannot draw on the X display \"$DISPLAY\": its default visual, PseudoColor of depth 8, has no pixel format the program can draw in (TrueColor or DirectColor of depth 15, 16 or 24)"
[[ $(cat "$E2E_TMP/err") == "$expected" ]] ||
  e2e_fail "depth 8: standard error is \"$(cat "$E2E_TMP/err")\", expected the one line \"$expected\""
e2e_ok "depth 8: status 255; standard error: $(cat "$E2E_TMP/err")"
