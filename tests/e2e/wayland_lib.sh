# shellcheck shell=bash
# Sourced by the Wayland end-to-end tests after lib.sh: a Wayland compositor
# nested in the test's own Xvfb with software rendering, and the real program
# as its client.
#
#   sway    server-side decorations and xdg-activation (by default it marks a
#           window activated with a valid token urgent); runs as an unprivileged
#           user (it refuses root) with a private XDG_RUNTIME_DIR; its IPC
#           (swaymsg) reports every window's app_id, title and geometry, and
#           closes the focused window as its own close does.
#   weston  no xdg-decoration, so libdecor draws the frame; runs as root, with
#           its debug protocol on: its scene graph (weston-debug) reports every
#           window's app_id, title and place.
#
# The compositor's output fills the Xvfb screen from its top left corner, so a
# logical point (x, y) of the compositor is the screen pixel (x, y) times the
# output scale. lib.sh's clicks and pixel readers work unchanged: E2E_WIN_X and
# E2E_WIN_Y are the client area's place on the screen, E2E_SCALE is the output
# scale.
#
# Usage: source wayland_lib.sh   (after lib.sh)

readonly WL_APP_ID=example.norvane.xinglan
WL_COMPOSITOR=          # sway or weston, once started
WL_RUNTIME=             # the compositor's XDG_RUNTIME_DIR
WL_SOCKET=              # its Wayland socket, a full path
WL_OUTPUT_W=0           # the output's logical size
WL_OUTPUT_H=0
WL_ACTIVATIONS=$E2E_TMP/activations.log
export SWAYSOCK=

# The Xvfb screen is this much wider and taller than the compositor's window,
# so that the pointer can leave that window.
readonly WL_MARGIN=16

# weston's solid background, by which its shell is seen to be ready.
readonly WL_WESTON_BACKGROUND=1F3F5F

# The recording opener of lib.sh, which also notes the activation its launch
# was given: one line per launch, "XDG_ACTIVATION_TOKEN=... DESKTOP_STARTUP_ID=...".
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
line=\$(basename "\$0")
for word in "\$@"; do line="\$line\$(printf '\t')\$word"; done
printf 'XDG_ACTIVATION_TOKEN=%s DESKTOP_STARTUP_ID=%s\n' "\${XDG_ACTIVATION_TOKEN-(unset)}" \
  "\${DESKTOP_STARTUP_ID-(unset)}" >>"$WL_ACTIVATIONS"
printf '%s\n' "\$line" >>"$E2E_LAUNCHES"
EOF
chmod +x "$E2E_TMP/bin/xdg-open"

# --- the compositors ------------------------------------------------------------------

# wl_start_compositor sway|weston SCALE: a fresh Xvfb with the compositor in it,
# its output at SCALE, ready for clients. Sets E2E_SCALE to SCALE. The
# compositor counts as lib.sh's window manager: its clean-up ends it.
wl_start_compositor() {
  local scale=$2
  # Room for the 680x527 window and its frame at every scale.
  case $scale in
    1) WL_OUTPUT_W=1024 WL_OUTPUT_H=768 ;;
    2) WL_OUTPUT_W=800 WL_OUTPUT_H=640 ;;
    *) e2e_fail "wl_start_compositor: no output size for scale $scale" ;;
  esac
  E2E_SCALE=$scale
  e2e_start_xvfb "$((WL_OUTPUT_W * scale + WL_MARGIN))x$((WL_OUTPUT_H * scale + WL_MARGIN))"
  WL_COMPOSITOR=$1
  WL_RUNTIME=$(mktemp -d "$E2E_TMP/runtime.XXXXXX")
  chmod 700 "$WL_RUNTIME"
  case $1 in
    sway) wl_start_sway "$scale" ;;
    weston) wl_start_weston "$scale" ;;
    *) e2e_fail "wl_start_compositor: unknown compositor $1" ;;
  esac
}

# wl_stop_compositor: ends the program if it still runs, the compositor and the Xvfb.
wl_stop_compositor() {
  if [[ -n $E2E_PROGRAM_PID ]]; then
    kill -9 "$E2E_PROGRAM_PID" 2>/dev/null || true
    wait "$E2E_PROGRAM_PID" 2>/dev/null || true
    E2E_PROGRAM_PID=
  fi
  if [[ -n $E2E_WM_PID ]]; then
    kill "$E2E_WM_PID" 2>/dev/null || true
    wait "$E2E_WM_PID" 2>/dev/null || true
    E2E_WM_PID=
  fi
  e2e_stop_xvfb
  WL_COMPOSITOR="" WL_SOCKET="" SWAYSOCK=""
}

wl_compositor_gone() {
  local log=$1
  if ! kill -0 "$E2E_WM_PID" 2>/dev/null; then
    e2e_fail "$WL_COMPOSITOR ended as it started: $(tail -n 20 "$log")"
  fi
}

wl_sway_ready() {
  wl_compositor_gone "$E2E_TMP/sway.log"
  local socket
  for socket in "$WL_RUNTIME"/sway-ipc.*.sock; do
    [[ -S $socket ]] || return 1
    SWAYSOCK=$socket
  done
  for socket in "$WL_RUNTIME"/wayland-*; do
    [[ -S $socket ]] && WL_SOCKET=$socket
  done
  [[ -n $WL_SOCKET ]] && swaymsg -t get_outputs 2>/dev/null | jq -e 'any(.[]; .active)' >/dev/null
}

wl_start_sway() {
  local scale=$1 config=$E2E_TMP/sway.conf
  cat >"$config" <<EOF
output X11-1 resolution $((WL_OUTPUT_W * scale))x$((WL_OUTPUT_H * scale)) position 0 0 scale $scale
xwayland disable
EOF
  # sway refuses to run as root: as root the test runs it as nobody, whose
  # runtime folder it is, and who must reach its configuration.
  local as_user=()
  if (($(id -u) == 0)); then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown nobody:nogroup "$WL_RUNTIME"
    chmod 644 "$config"
    chmod 711 "$E2E_TMP"
  fi
  "${as_user[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$WL_RUNTIME" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
    sway -d -c "$config" >"$E2E_TMP/sway.log" 2>&1 &
  E2E_WM_PID=$!
  WL_SOCKET=
  e2e_poll 20 wl_sway_ready || e2e_fail "sway did not start within 20 s: $(tail -n 20 "$E2E_TMP/sway.log")"
  local output
  output=$(swaymsg -t get_outputs | jq -r '.[0] | "\(.scale) \(.rect.x) \(.rect.y) \(.rect.width)x\(.rect.height)"')
  [[ $output == "$scale 0 0 ${WL_OUTPUT_W}x$WL_OUTPUT_H" ]] ||
    e2e_fail "sway's output is \"$output\" (scale, place, size), expected \"$scale 0 0 ${WL_OUTPUT_W}x$WL_OUTPUT_H\""
  echo "sway $(sway --version | awk '{print $3}') on $DISPLAY, output ${WL_OUTPUT_W}x$WL_OUTPUT_H at scale $scale"
}

wl_weston_ready() {
  wl_compositor_gone "$E2E_TMP/weston.log"
  [[ -S $WL_SOCKET ]] || return 1
  # The shell has drawn the desktop: the background's colour in two corners
  # (not the top left one, where weston draws the pointer at first).
  e2e_shot "$E2E_TMP/desktop.png"
  [[ $(convert "$E2E_TMP/desktop.png" -format "%[hex:p{$((WL_OUTPUT_W * E2E_SCALE - 1)),0}] %[hex:p{0,$((WL_OUTPUT_H * E2E_SCALE - 1))}]" info:) == \
    "$WL_WESTON_BACKGROUND $WL_WESTON_BACKGROUND" ]]
}

wl_start_weston() {
  local scale=$1 config=$E2E_TMP/weston.ini
  # No idle fade, no lock, no panel, no animations, no on-screen keyboard.
  cat >"$config" <<EOF
[core]
idle-time=0
[shell]
background-color=0xff$WL_WESTON_BACKGROUND
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
EOF
  env XDG_RUNTIME_DIR="$WL_RUNTIME" weston --debug --config="$config" --backend=x11-backend.so --use-pixman \
    --width="$WL_OUTPUT_W" --height="$WL_OUTPUT_H" --scale="$scale" --socket=xinglan-test \
    --idle-time=0 >"$E2E_TMP/weston.log" 2>&1 &
  E2E_WM_PID=$!
  WL_SOCKET=$WL_RUNTIME/xinglan-test
  e2e_poll 20 wl_weston_ready || e2e_fail "weston did not start within 20 s: $(tail -n 20 "$E2E_TMP/weston.log")"
  # weston's X11 backend moves its pointer by the X pointer's moves, and takes
  # the X pointer's place only when it enters the window: the pointer leaves
  # and enters once, and from then on follows.
  xdotool mousemove $((WL_OUTPUT_W * scale + WL_MARGIN / 2)) $((WL_OUTPUT_H * scale + WL_MARGIN / 2)) \
    mousemove $((WL_OUTPUT_W * scale / 2)) $((WL_OUTPUT_H * scale / 2))
  echo "weston $(weston --version | awk '{print $2}') on $DISPLAY, output ${WL_OUTPUT_W}x$WL_OUTPUT_H at scale $scale"
}

# --- the compositor's report ------------------------------------------------------------

# wl_windows: one JSON object a line for each window the compositor shows:
#   {"app_id", "name", "pid", "x", "y", "width", "height"}, and under sway
#   also "focused", "urgent" and "floating".
# x and y are the top left corner of the window's content (its client area) in
# logical pixels, width and height its size.
wl_windows() {
  if [[ $WL_COMPOSITOR == sway ]]; then
    swaymsg -t get_tree | jq -c '
      recurse(.nodes[]?, .floating_nodes[]?)
      | select(.pid? != null and .visible == true)
      | { app_id, name, pid, focused, urgent, floating: (.type == "floating_con"),
          x: (.rect.x + .window_rect.x), y: (.rect.y + .window_rect.y),
          width: .geometry.width, height: .geometry.height }'
  else
    # Its toplevels: "View N (role xdg_toplevel, PID P, surface ID S,
    # top-level window 'TITLE' of APP_ID, 0x...):", then "position: (X, Y) -> (X2, Y2)".
    WAYLAND_DISPLAY=$WL_SOCKET weston-debug scene-graph 2>/dev/null | awk '
      /\(role xdg_toplevel, PID [0-9]+,/ {
        pid = $0; sub(/.*PID /, "", pid); sub(/,.*/, "", pid)
        title = $0; sub(/.* top-level window \047/, "", title); sub(/\047(, | of ).*/, "", title)
        # " of APP_ID" only when the window has one.
        app = ""; if ($0 ~ /\047 of /) { app = $0; sub(/.*\047 of /, "", app); sub(/, 0x[0-9a-f]+\):$/, "", app) }
        pending = 1; next }
      pending && /position:/ {
        sub(/->/, ""); split($0, n, /[^-0-9]+/)
        printf "%s\t%s\t%s\t%d\t%d\t%d\t%d\n", app, title, pid, n[2], n[3], n[4] - n[2], n[5] - n[3]
        pending = 0 }' |
      jq -R -c 'split("\t") | { app_id: .[0], name: .[1], pid: (.[2] | tonumber), x: (.[3] | tonumber),
        y: (.[4] | tonumber), width: (.[5] | tonumber), height: (.[6] | tonumber) }'
  fi
}

# wl_window JQ_CONDITION: the first window meeting the condition, or nothing.
wl_window() { wl_windows | jq -c "select($1)" | head -n 1; }

# --- the program ----------------------------------------------------------------------------

# wl_start_program [-u NAME]... [NAME=VALUE]...: starts the program as a client of
# the compositor (WAYLAND_DISPLAY the socket's full path under sway, its name
# in the program's XDG_RUNTIME_DIR under weston), with these changes to its
# environment and empty launch logs. DISPLAY still names the Xvfb: the program
# must choose Wayland all the same. Waits for the main window to be mapped and
# painted, and sets E2E_WIN_X and E2E_WIN_Y to its client area's place.
wl_start_program() {
  : >"$E2E_LAUNCHES"
  : >"$WL_ACTIVATIONS"
  local display=(WAYLAND_DISPLAY="$WL_SOCKET")
  if [[ $WL_COMPOSITOR == weston ]]; then display=(WAYLAND_DISPLAY="$(basename "$WL_SOCKET")" XDG_RUNTIME_DIR="$WL_RUNTIME"); fi
  PATH="$E2E_TMP/bin:$PATH" env --default-signal=INT,TERM \
    -u XINGLAN_SCALE -u GDK_SCALE -u XINGLAN_PLATFORM -u SDL_VIDEODRIVER -u XDG_ACTIVATION_TOKEN -u DESKTOP_STARTUP_ID \
    "$@" "${display[@]}" "$E2E_PROGRAM" "${E2E_PROGRAM_ARGS[@]}" \
    >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err" &
  E2E_PROGRAM_PID=$!
  e2e_poll 20 wl_main_shown || e2e_fail "the main window was not shown and painted within 20 s ($(wl_where_is_main))"
}

wl_where_is_main() { echo "$WL_COMPOSITOR shows: $(wl_windows | paste -sd' ')"; }

wl_check_running() {
  if e2e_program_ended; then
    local status=0
    wait "$E2E_PROGRAM_PID" || status=$?
    E2E_PROGRAM_PID=
    e2e_fail "the program ended with status $status while a window was awaited"
  fi
}

# The main window is where the compositor says, and its instructions' green
# is in its place there.
wl_main_shown() {
  wl_check_running
  # A window on the X server would lie over the compositor's and pass for its.
  if [[ -n $(xdotool search --class xinglan 2>/dev/null) ]]; then
    e2e_fail "the program chose X11: its window is on the X server $DISPLAY"
  fi
  wl_find_main && e2e_painted
}

# wl_find_main: sets E2E_WIN_X and E2E_WIN_Y to the main window's place as the
# compositor reports it (the program's window of the main window's title).
wl_find_main() {
  local window
  window=$(wl_window ".pid == $E2E_PROGRAM_PID and .name == \"$E2E_TITLE\"")
  [[ -n $window ]] || return 1
  read -r E2E_WIN_X E2E_WIN_Y <<<"$(jq -r "\"\(.x * $E2E_SCALE) \(.y * $E2E_SCALE)\"" <<<"$window")"
}

# wl_keep_screen SHOT NAME: keeps the whole screen as $E2E_SHOTS/NAME.png
# when E2E_SHOTS names a folder.
wl_keep_screen() {
  if [[ -n ${E2E_SHOTS:-} ]]; then
    mkdir -p "$E2E_SHOTS"
    cp "$1" "$E2E_SHOTS/$2.png"
  fi
}

# wl_park_pointer: the pointer moved off the main window to the side of the
# output with the more room, where no screenshot of the window shows it
# (weston draws the pointer into its output, also after the X pointer has
# left its window). At the left edge the pointer's picture reaches right
# into the free room, at the right edge it goes off the screen.
wl_park_pointer() {
  local right=$((WL_OUTPUT_W * E2E_SCALE)) x
  if ((right - (E2E_WIN_X + 680 * E2E_SCALE) > E2E_WIN_X)); then x=$((right - 1)); else x=0; fi
  xdotool mousemove "$x" $((WL_OUTPUT_H * E2E_SCALE / 2))
}

# wl_click X Y: a left click at client coordinates of the main window, then the pointer parked.
wl_click() {
  e2e_click "$@"
  wl_park_pointer
}

# wl_key KEY: a key pressed on the real keyboard, which the compositor gives
# to the window that has its keyboard focus.
wl_key() {
  xdotool key "$1"
}

# wl_expect_tokens_accepted WHAT: sway accepted every activation token the
# program asked for, and every activation it asked for with one, since line
# WL_SWAY_LOG_MARK of its log (its debug log notes each it rejects: a token is
# only valid for the surface that has the keyboard focus, with the serial of
# a recent press or key).
WL_SWAY_LOG_MARK=0
wl_expect_tokens_accepted() {
  [[ $WL_COMPOSITOR == sway ]] || return 0
  local rejected
  rejected=$(tail -n +"$((WL_SWAY_LOG_MARK + 1))" "$E2E_TMP/sway.log" | grep -E 'Rejecting (token commit|activate) request' |
    sed 's/^.*\] //' | sort | uniq -c | paste -sd';') || true
  [[ -z $rejected ]] || e2e_fail "$1: sway rejected the program's activation: $rejected"
  e2e_ok "$1: sway accepted every activation token and request"
}

# wl_expect_activations N token|none WHAT: each of the N launches the opener
# noted carries an activation token from the compositor, also as
# DESKTOP_STARTUP_ID (token), or neither of them (none).
wl_expect_activations() {
  local line count=0 token startup
  while IFS= read -r line; do
    count=$((count + 1))
    token=$(sed -n 's/^XDG_ACTIVATION_TOKEN=\([^ ]*\) .*/\1/p' <<<"$line")
    startup=$(sed -n 's/.* DESKTOP_STARTUP_ID=\(.*\)$/\1/p' <<<"$line")
    if [[ $2 == token ]]; then
      [[ -n $token && $token != "(unset)" ]] || e2e_fail "$3: launch $count carries no activation token ($line)"
      [[ $startup == "$token" ]] || e2e_fail "$3: launch $count: DESKTOP_STARTUP_ID is not the token ($line)"
    else
      [[ $token == "(unset)" && $startup == "(unset)" ]] || e2e_fail "$3: launch $count carries an activation token ($line)"
    fi
  done <"$WL_ACTIVATIONS"
  ((count == $1)) || e2e_fail "$3: $count launches noted by the opener, expected $1"
  if [[ $2 == token ]]; then
    e2e_ok "$3: $count launch(es) with an activation token ($(head -n 1 "$WL_ACTIVATIONS"))"
  else
    e2e_ok "$3: $count launch(es) without an activation token"
  fi
}

# --- pixels against the program's own composition ---------------------------------------

# The parts of the client area that change from run to run, in design pixels
# "x0,y0 x1,y1" (inclusive): the animated ball, and the five columns of
# symbol pictures of the grid, which each deal fills anew.
wl_changing_parts() {
  local c x
  echo "77,9 252,224"
  for c in 0 1 2 3 4; do
    x=$((623 - 58 * c))
    echo "$x,18 $((x + 22)),496"
  done
}

# wl_mask IN OUT: the changing parts blacked out, at scale E2E_SCALE.
wl_mask() {
  local draw=() part x0 y0 x1 y1 n=$E2E_SCALE
  while read -r part; do
    IFS=', ' read -r x0 y0 x1 y1 <<<"$part"
    draw+=(-draw "rectangle $((n * x0)),$((n * y0)) $((n * x1 + n - 1)),$((n * y1 + n - 1))")
  done < <(wl_changing_parts)
  convert "$1" -fill black "${draw[@]}" "$2"
}

# wl_expect_composition WHAT: the client area on the screen is, pixel for
# pixel, the program's own composition of its first sight at the same scale
# (the screenshot tool on the headless platform), but for the changing parts.
# Screenshots are taken until it is, for up to 10 s (the compositor may not
# have drawn the latest pointer move yet). XINGLAN_SCREENSHOT_TOOL names the
# tool; a build without it skips the comparison and says so.
wl_expect_composition() {
  local tool=${XINGLAN_SCREENSHOT_TOOL:-} composed=$E2E_TMP/composed-$E2E_SCALE.png
  if [[ -z $tool ]]; then
    echo "skipped: $1: no screenshot tool in this build (XINGLAN_SCREENSHOT_TOOL)"
    return
  fi
  [[ -f $composed ]] || "$tool" --scale="$E2E_SCALE" "$composed" || e2e_fail "the screenshot tool failed"
  wl_mask "$composed" "$E2E_TMP/composed-masked.png"
  wl_shave_edge "$E2E_TMP/composed-masked.png"
  if ! e2e_poll 10 wl_composition_shown; then
    wl_keep_screen "$E2E_TMP/difference.png" failed-composition-difference
    e2e_keep_shot "$E2E_TMP/composition.png" failed-composition
    e2e_fail "$1: $WL_DIFFERING pixels of the client area differ from the program's composition at scale $E2E_SCALE"
  fi
  e2e_ok "$1: the client area is the program's composition at scale $E2E_SCALE, pixel for pixel (but the ball and the symbols)"
}

WL_DIFFERING=
wl_composition_shown() {
  e2e_shot "$E2E_TMP/composition.png"
  e2e_crop "$E2E_TMP/composition.png" "$E2E_TMP/shown.png"
  wl_mask "$E2E_TMP/shown.png" "$E2E_TMP/shown-masked.png"
  wl_shave_edge "$E2E_TMP/shown-masked.png"
  WL_DIFFERING=$(compare -metric AE "$E2E_TMP/shown-masked.png" "$E2E_TMP/composed-masked.png" "$E2E_TMP/difference.png" 2>&1) || true
  [[ $WL_DIFFERING == 0 ]]
}

# Under weston at scale 2 the outermost ring of screen pixels of the client
# area is tinted by the frame around it (libdecor's shadow, which lies over
# the window with a hole for the client area): that ring is left out.
wl_shave_edge() {
  local edge=0
  if [[ $WL_COMPOSITOR == weston ]]; then edge=$((E2E_SCALE - 1)); fi
  mogrify -shave "${edge}x$edge" "$1"
}

# --- the compositor's close -------------------------------------------------------------

wl_main_focused() {
  [[ -n $(wl_window ".pid == $E2E_PROGRAM_PID and .app_id == \"$WL_APP_ID\" and .name == \"$E2E_TITLE\" and .focused") ]]
}

# wl_close_main: the compositor asks the main window to close, as its own close
# does: under sway its kill command on the focused main window, under weston
# a click on the close button of the frame libdecor draws (at the title bar's
# right end, over the client area's top right corner).
wl_close_main() {
  if [[ $WL_COMPOSITOR == sway ]]; then
    e2e_poll 10 wl_main_focused || e2e_fail "sway never gave the main window the focus: $(wl_windows)"
    swaymsg kill >/dev/null
  else
    wl_title_bar_on_screen
    xdotool mousemove $((E2E_WIN_X + E2E_SCALE * (680 - WL_CLOSE_BUTTON[0]))) \
      $((E2E_WIN_Y - E2E_SCALE * WL_CLOSE_BUTTON[1])) click 1
  fi
}

# weston places a window by its surface, so libdecor's title bar, above the
# surface, may lie above the screen's top edge: the window is then moved down
# as a user does on weston, dragged with the Super key held, until its title
# bar is on the screen.
wl_title_bar_on_screen() {
  local from_y=$E2E_WIN_Y
  ((E2E_WIN_Y < E2E_SCALE * WL_TITLE_BAR)) || return 0
  # The drag starts on a spot of bare background, which takes no press.
  xdotool mousemove $((E2E_WIN_X + E2E_SCALE * 344)) $((E2E_WIN_Y + E2E_SCALE * 260)) keydown super mousedown 1 \
    mousemove_relative 0 $((E2E_SCALE * (WL_TITLE_BAR + 8) - E2E_WIN_Y)) mouseup 1 keyup super
  e2e_poll 10 wl_title_bar_shown || e2e_fail "weston did not move the window down from $from_y (it is at $E2E_WIN_Y)"
}
wl_title_bar_shown() { wl_find_main && ((E2E_WIN_Y >= E2E_SCALE * WL_TITLE_BAR)); }

# libdecor's title bar: its height, and the centre of its close button (left of
# the client area's right edge, above its top), in logical pixels.
readonly WL_TITLE_BAR=24
readonly WL_CLOSE_BUTTON=(16 12)
