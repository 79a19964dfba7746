#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the test peers of Vynd need.
# Idempotent: asks apt only for what is missing, and updates the package lists only then.
set -euo pipefail

packages=(
  # build
  build-essential g++ cmake ninja-build pkg-config git ccache clang-format
  # LLVM's linker: the build links with it where it is installed (cmake/Linker.cmake)
  lld
  # Qt 6 (Core, Gui, Widgets) and its resource compiler
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the full web view (Qt WebEngine); without it the build has the script-free fallback alone
  qt6-webengine-dev
  # global hot keys (X11 key grabs through xcb)
  libxcb1-dev x11proto-dev
  # the desktop's font configuration, read on a worker while the program starts
  libfontconfig-dev
  # speech output (the speech-dispatcher client)
  libspeechd-dev
  # libraries
  libssl-dev zlib1g-dev libpng-dev libzip-dev libpugixml-dev libcurl4-openssl-dev libgumbo-dev
  # sound: OpenAL Soft, libsndfile and the stream decoders
  libopenal-dev libsndfile1-dev libvorbis-dev libflac-dev libmpg123-dev
  # tests, benchmarks, fuzzers
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  # cross-checks and test peers run by the tests, anchors of the benchmarks
  xvfb dbus-daemon
  # the accessibility bus, a screen reader's view of it, and the keyboard on a private display
  # (tests and tools/run-vynd.sh)
  at-spi2-core python3-pyatspi libglib2.0-bin xdotool x11-xkb-utils
  # a real screen reader, with a window manager and the X property tool for its desktop (the
  # end-to-end tests of what a user hears); ip, which brings up the loopback of the desktop
  # tests' private network
  orca matchbox-window-manager x11-utils iproute2
  python3 xdg-utils openssl locales-all prosody stockfish fairy-stockfish libexpat1-dev lua5.4 liblua5.4-dev rapidjson-dev
  # the desktop's database of file kinds, by which a script's openFile tells a document from a
  # program
  shared-mime-info
  # the sound server the recording tests start on a private runtime folder, with a pipe source
  # as the default recording device (OpenAL Soft reaches it through its PulseAudio back end)
  pulseaudio
  # the command-line HTTP client, anchor of the download benchmark
  curl
  # Debian's zip extractor, anchor of the extraction benchmark
  unzip
  # the game pictures' generator (tools/content/make_game_pictures.py) and the fonts it draws with
  python3-pil fonts-dejavu-core
  # runs the JavaScript translation of scripts in the interpreter tests
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"

# Packages such as prosody start a system service when installed; the tests start their own
# peers on loopback, so no service may start. A temporary policy-rc.d that answers 101
# ("action forbidden") keeps invoke-rc.d from starting anything during the install.
policy=/usr/sbin/policy-rc.d
own_policy=no
if [ ! -e "$policy" ]; then
  $sudo sh -c "printf '#!/bin/sh\nexit 101\n' > $policy && chmod 755 $policy"
  own_policy=yes
fi
remove_policy() {
  if [ "$own_policy" = yes ]; then $sudo rm -f "$policy"; fi
}
trap remove_policy EXIT

$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

# Where systemd runs, the prosody unit is disabled and stopped as well.
if [ -d /run/systemd/system ] && command -v systemctl >/dev/null; then
  $sudo systemctl disable --now prosody.service >/dev/null 2>&1 || true
fi
