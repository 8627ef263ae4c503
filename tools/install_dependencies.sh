#!/usr/bin/env bash
# Installs whichever of the Debian packages the program and its tests need are
# missing. Run as root on Debian 12.
set -euo pipefail

packages=(
  # building
  g++ cmake make pkg-config
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev libjpeg-dev libgif-dev
  # the Wayland platform: the client library and its protocols, the keyboard, the frame
  libwayland-dev wayland-protocols libxkbcommon-dev libdecor-0-dev
  # running: the Chinese faces and the opener of the author's site
  fonts-wqy-zenhei fonts-arphic-ukai fonts-dejavu-core xdg-utils
  # the frame libdecor draws where the compositor draws none
  libdecor-0-plugin-1-cairo
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev
    # the real program under Xvfb and a real window manager; the tests' own small
    # X client; a server's cookie, for one that refuses the program
    xvfb xdotool x11-utils x11-xserver-utils imagemagick openbox wmctrl libx11-dev libxfixes-dev xauth
    # Wayland compositors nested in Xvfb for the Wayland window tests, and sway's reports read with jq
    sway weston jq
    # the picture decoders under libFuzzer
    clang libclang-rt-14-dev
    # the installed tree's checks: validators, the icon's renderer, the manual
    # page's formatter; the Debian package's build and lintian
    desktop-file-utils appstream librsvg2-bin man-db dpkg-dev debhelper lintian git)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Packages are missing and this is not root: run as root, or install them yourself." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "Installing the packages failed (full log: $log)." >&2
    exit 1
  fi
  rm -f "$log"
fi

# giflib before 5.2.1-2.5+deb12u1 has decoding flaws.
version=$(dpkg-query -W -f='${Version}' libgif-dev)
if dpkg --compare-versions "$version" lt "5.2.1-2.5+deb12u1"; then
  echo "libgif-dev $version is too old; 5.2.1-2.5+deb12u1 or later is needed." >&2
  exit 1
fi
