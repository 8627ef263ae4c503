#!/usr/bin/env bash
# The main window under Wayland compositors, sway and weston, each at output
# scale 1 and 2: what the compositor reports of it, its pixels against the
# program's own composition at that scale, no GPU library in the process, and
# its ends by Esc and by the compositor's close.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"

# expect_report WHAT: the main window as the compositor reports it: the
# program's app_id and title, 680x527 logical pixels whatever the scale, the
# only window; under sway floating, as sway keeps a window whose size is fixed.
expect_report() {
  local window
  window=$(wl_window ".pid == $E2E_PROGRAM_PID")
  [[ $(jq -r .app_id <<<"$window") == "$WL_APP_ID" ]] || e2e_fail "$1: app_id is not $WL_APP_ID: $window"
  [[ $(jq -r .name <<<"$window") == "$E2E_TITLE" ]] || e2e_fail "$1: title is not \"$E2E_TITLE\": $window"
  [[ $(jq -r '"\(.width)x\(.height)"' <<<"$window") == 680x527 ]] || e2e_fail "$1: not 680x527 logical pixels: $window"
  (($(wl_windows | wc -l) == 1)) || e2e_fail "$1: $WL_COMPOSITOR shows more than the main window: $(wl_windows)"
  if [[ $WL_COMPOSITOR == sway ]]; then
    [[ $(jq -r .floating <<<"$window") == true ]] || e2e_fail "$1: sway tiles the window: its size is not fixed: $window"
  fi
  e2e_ok "$1: app_id $WL_APP_ID, title \"$E2E_TITLE\", 680x527 logical pixels$([[ $WL_COMPOSITOR == sway ]] && echo ", floating")"
}

# expect_no_gpu_library WHAT: no EGL or GL library, no Mesa driver, and none of
# the libraries that SDL, which only the X11 platform uses, links for its own
# GPU paths (libgbm, libdrm, libwayland-egl) is mapped into the process, nor SDL.
expect_no_gpu_library() {
  local found
  found=$(awk '{print $6}' "/proc/$E2E_PROGRAM_PID/maps" |
    grep -E '/lib(EGL|GL|GLX|GLdispatch|GLESv[12]|OpenGL|gbm|drm|wayland-egl|SDL2)[^/]*\.so|_dri\.so|/dri/|libgallium' |
    sort -u | paste -sd' ') || true
  [[ -z $found ]] || e2e_fail "$1: GPU libraries or SDL in the process: $found"
  e2e_ok "$1: no EGL, GL, gbm, drm or SDL library and no Mesa driver in the process's maps"
}

# window_under COMPOSITOR SCALE END: the window shown under the compositor at
# that scale, then ended by END (esc, or close: the compositor's own close).
window_under() {
  local compositor=$1 scale=$2 end=$3 what="$1 at scale $2"
  echo "--- $what"
  wl_start_compositor "$compositor" "$scale"
  wl_start_program
  expect_report "$what"
  e2e_ok "$what: the main window's client area at ($E2E_WIN_X, $E2E_WIN_Y) of the screen"

  wl_park_pointer
  e2e_wait_state covered "$what: first sight"
  wl_keep_screen "$E2E_TMP/state.png" "$compositor-scale$scale"
  wl_expect_composition "$what"
  expect_no_gpu_library "$what"
  [[ ! -s $E2E_TMP/program.err ]] || e2e_fail "$what: the program wrote to standard error: $(cat "$E2E_TMP/program.err")"

  case $end in
    esc) wl_key Escape ;;
    close) wl_close_main ;;
  esac
  e2e_expect_exit 0 "$what: ended by $end"
  (($(e2e_launch_count) == 0)) || e2e_fail "$what: launches: $(cat "$E2E_LAUNCHES")"
  wl_stop_compositor
}

window_under sway 1 esc
window_under sway 2 close
window_under weston 1 close
window_under weston 2 esc
