#!/usr/bin/env bash
# Runs the test service on this machine, for trying Vynd online without the real one: Debian's
# prosody on loopback playing the service through tools/testpeers/prosody/mod_vynd_service.lua
# (the sign-in with a confirmation code, a roster of three friends, the service's own main
# screen), with a throw-away certificate authority. Its files go to FOLDER (default: a new
# temporary folder). It prints the settings that point Vynd at it and the phone number and
# code to sign in with, then runs in the foreground until Ctrl+C.
# Usage: tools/test-service.sh [--port N] [FOLDER]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
port=4333
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "$0: --port needs a number" >&2; exit 2; }
      port=$2
      shift 2
      ;;
    -*) echo "Usage: $0 [--port N] [FOLDER]" >&2; exit 2 ;;
    *) break ;;
  esac
done
case "$port" in
  '' | *[!0-9]*) echo "$0: the port must be a number" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "Usage: $0 [--port N] [FOLDER]" >&2; exit 2; }
if [ $# -eq 1 ]; then
  folder=$(realpath -m -- "$1")
  mkdir -p "$folder"
else
  folder=$(mktemp -d /tmp/vynd-test-service.XXXXXX)
fi
# The folder lands in a Lua text and in Vynd's settings file, one value a line.
case "$folder" in
  *[\"\\]* | *$'\n'* | *$'\r'*) echo "$0: cannot use the folder $folder" >&2; exit 1 ;;
esac
command -v prosody > /dev/null || { echo "$0: prosody is not installed (tools/deps.sh installs it)" >&2; exit 1; }

login=79001234567
code=4711
"$here/testpeers/make_test_ca.sh" "$folder" vynd.test
sed -e "s|@DIR@|$folder|g" \
  -e "s|@PLUGINS@|$here/testpeers/prosody|g" \
  -e "s|@PORT@|$port|g" \
  -e "s|@TLS@|true|g" \
  -e "s|@TLSMODULE@|\"tls\", |g" \
  -e "s|@SSL@|ssl = { certificate = \"$folder/server.pem\", key = \"$folder/server.key\" }|g" \
  -e "s|@HOSTOPTIONS@|vynd_confirmation_codes = { [\"$login\"] = $code }|g" \
  "$here/testpeers/prosody/prosody.cfg.lua.in" > "$folder/prosody.cfg.lua"

cat <<TEXT
The test service runs on 127.0.0.1:$port (files and log in $folder).
Point Vynd at it in config/app.ini of its data folder (for ./run.sh: build/release/data/config/app.ini),
in the section [init]:
connect_via_ip=1
ip=127.0.0.1
and as a section of its own:
[service]
domain=vynd.test
tls_names=vynd.test
ca_file=$folder/ca.pem
xmpp_port=$port
salt=test-salt
token_key=test-token-key
shared_login=70000000000
Then choose "Go online" and sign in with the phone number $login and the code $code.
Ctrl+C stops the service.
TEXT
exec prosody --config "$folder/prosody.cfg.lua" -F
