#!/usr/bin/env bash
# The program on a high-density screen: 3840x2160 with the desktop's Xft.dpi
# at 192 (200 %) gives display scale 2, a 1360x1054 client area, the hand
# cursor at twice its size, and the whole turn flow through the farewell
# played by presses at the doubled places. Then the ways of asking for a scale
# and what a bad setting does.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

# Client coordinates of the controls pressed here, in design pixels.
readonly BALL=(165 117) RETRY=(169 253) BANNER=(174 463)

client_size() { xwininfo -id "$E2E_MAIN" | sed -n 's/^ *Width: *\([0-9]*\)$/\1/p; s/^ *Height: *\([0-9]*\)$/x\1/p' | tr -d '\n'; }

# expect_window SCALE WHAT: the client area is SCALE times 680x527, its frame
# (1x 6 by 28) centred on the 3840x2160 screen.
expect_window() {
  local n=$1 size
  size=$(client_size)
  [[ $size == "$((680 * n))x$((527 * n))" ]] || e2e_fail "$2: client area $size, expected $((680 * n))x$((527 * n))"
  local x=$(((3840 - 680 * n - 6) / 2 + 3)) y=$(((2160 - 527 * n - 28) / 2 + 25))
  [[ $E2E_WIN_X == "$x" && $E2E_WIN_Y == "$y" ]] ||
    e2e_fail "$2: the client area is at ($E2E_WIN_X, $E2E_WIN_Y), expected ($x, $y)"
  e2e_ok "$2: client area $size at ($x, $y)"
}

command -v xrdb >/dev/null || e2e_fail "xrdb is needed (Debian package x11-xserver-utils)"
e2e_start_xvfb 3840x2160
echo "Xft.dpi: 192" | xrdb -merge
[[ $(xrdb -query | sed -n 's/^Xft\.dpi:[[:space:]]*//p') == 192 ]] || e2e_fail "xrdb did not take Xft.dpi"

echo "--- Xft.dpi 192: display scale 2"
E2E_SCALE=2
e2e_start_program
expect_window 2 "Xft.dpi 192"
hints=$(xprop -id "$E2E_MAIN" WM_NORMAL_HINTS)
grep -q 'minimum size: 1360 by 1054$' <<<"$hints" && grep -q 'maximum size: 1360 by 1054$' <<<"$hints" ||
  e2e_fail "size hints do not fix the size at 1360x1054: $hints"
e2e_ok "size hints: minimum = maximum = 1360x1054"
[[ ! -s $E2E_TMP/program.err ]] || e2e_fail "the program wrote to standard error: $(cat "$E2E_TMP/program.err")"

# The instructions label's green fills whole 2x2 squares, the hyperlink box's
# two-pixel highlight is four screen pixels wide.
e2e_shot "$E2E_TMP/first.png"
e2e_keep_shot "$E2E_TMP/first.png" scale2-covered
green=$(convert "$E2E_TMP/first.png" -crop "4x4+$((E2E_WIN_X + 40))+$((E2E_WIN_Y + 566))" +repage -depth 8 txt:- |
  grep -c '#00FF00') || true
((green == 16)) || e2e_fail "the instructions label's green does not fill a 4x4 square at (20, 283) doubled ($green of 16)"
white=$(convert "$E2E_TMP/first.png" -crop "4x1+$((E2E_WIN_X + 2 * 260))+$((E2E_WIN_Y + 2 * 393))" +repage -depth 8 txt:- |
  grep -c '#FFFFFF') || true
((white == 4)) || e2e_fail "the hyperlink box's top highlight is not 2 screen pixels per design pixel ($white of 4)"
e2e_ok "backgrounds and edges at twice their size"

# The hand at twice its size, its hot spot at twice (6, 1).
hand_shows() {
  local w h x y white black
  read -r w h x y white black <<<"$(e2e_xprobe cursor)" || return 1
  ((w == 64 && h == 64 && x == 12 && y == 2 && white > 0 && black > 0))
}
e2e_move "${BALL[@]}"
e2e_poll 5 hand_shows || e2e_fail "the cursor over the ball is $(e2e_xprobe cursor), expected the 64x64 hand with its hot spot at (12, 2)"
e2e_ok "the hand cursor at 64x64, hot spot (12, 2)"

e2e_wait_state covered "first sight at scale 2"
for turn in 1 2 3 4 5; do
  e2e_click "${BALL[@]}"
  e2e_wait_state revealed "turn $turn, the ball pressed at its doubled place"
  if ((turn == 1)); then e2e_keep_shot "$E2E_TMP/state.png" scale2-revealed; fi
  if ((turn < 5)); then
    e2e_click "${RETRY[@]}"
    e2e_wait_state covered "retry $turn, pressed at its doubled place"
  fi
done
e2e_ok "five deals, each covered, then revealed, by presses at the doubled places"

e2e_click "${RETRY[@]}"
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^作者的话' | head -n 1) || true
[[ -n $box ]] || e2e_fail "no farewell box within 10 s of the fifth retry click"
info=$(xwininfo -id "$box")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
w=$(sed -n 's/^ *Width: *//p' <<<"$info")
h=$(sed -n 's/^ *Height: *//p' <<<"$info")
((x >= E2E_WIN_X && y >= E2E_WIN_Y && x + w <= E2E_WIN_X + 1360 && y + h <= E2E_WIN_Y + 1054)) ||
  e2e_fail "the farewell box (${w}x$h at $x, $y) does not lie over the main window"
((w % 2 == 0 && h % 2 == 0 && w >= 320)) || e2e_fail "the farewell box is ${w}x$h: not composed at scale 2"
e2e_shot "$E2E_TMP/farewell.png"
if [[ -n ${E2E_SHOTS:-} ]]; then
  convert "$E2E_TMP/farewell.png" -crop "${w}x$h+$x+$y" +repage "$E2E_SHOTS/scale2-farewell.png"
fi
# The main window takes no input while the box is open: this press launches nothing.
e2e_click "${BANNER[@]}"
# OK sits at the bottom centre: 23 design pixels high, 12 above the bottom edge.
xdotool mousemove $((x + w / 2)) $((y + h - 2 * 24)) click 1
e2e_expect_exit 0 "farewell dismissed by OK at its doubled place"
e2e_expect_launches 1 "farewell"

echo "--- the option and the variables over Xft.dpi"
E2E_SCALE=3
E2E_PROGRAM_ARGS=(--scale=3)
e2e_start_program
E2E_PROGRAM_ARGS=()
expect_window 3 "--scale=3"
e2e_wait_state covered "first sight at scale 3"
e2e_shot "$E2E_TMP/scale3.png"
e2e_keep_shot "$E2E_TMP/scale3.png" scale3-covered
e2e_key "$E2E_MAIN" Escape
e2e_expect_exit 0 "Esc at scale 3"

E2E_SCALE=1
e2e_start_program XINGLAN_SCALE=1 GDK_SCALE=3
expect_window 1 "XINGLAN_SCALE=1 over GDK_SCALE=3 and Xft.dpi"
e2e_shot "$E2E_TMP/scale1.png"
e2e_keep_shot "$E2E_TMP/scale1.png" scale1-covered
e2e_key "$E2E_MAIN" Escape
e2e_expect_exit 0 "Esc at scale 1"

E2E_SCALE=3
e2e_start_program XINGLAN_SCALE=big GDK_SCALE=3
expect_window 3 "GDK_SCALE=3 after an invalid XINGLAN_SCALE"
[[ $(cat "$E2E_TMP/program.err") == 'xinglan: XINGLAN_SCALE="big" is ignored: the display scale is 1, 2 or 3' ]] ||
  e2e_fail "standard error after XINGLAN_SCALE=big: $(cat "$E2E_TMP/program.err")"
e2e_ok "XINGLAN_SCALE=big: one line on standard error, then GDK_SCALE decides"
e2e_key "$E2E_MAIN" Escape
e2e_expect_exit 0 "Esc at scale 3"

echo "--- an invalid option: a usage error, before any window"
status=0
"$E2E_PROGRAM" --scale=4 >"$E2E_TMP/usage.out" 2>"$E2E_TMP/usage.err" || status=$?
((status == 2)) || e2e_fail "--scale=4: exit status $status, expected 2"
grep -q "'4'" "$E2E_TMP/usage.err" || e2e_fail "--scale=4: standard error does not name the value: $(cat "$E2E_TMP/usage.err")"
[[ ! -s $E2E_TMP/usage.out ]] || e2e_fail "--scale=4 wrote to standard output"
e2e_ok "--scale=4: usage error, exit status 2"
