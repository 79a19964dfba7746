#!/bin/sh
# Makes throw-away certificates for the test peers in <dir>:
#   ca.pem, ca.key          a test CA
#   server.pem, server.key  a server certificate signed by it for the given names (DNS names,
#                           or IPv4 addresses such as 127.0.0.1)
#   rogue-ca.pem            another CA, which trusts nothing of the above
#   rogue.pem, rogue.key    a certificate for the same names signed by the rogue CA
# Usage: make_test_ca.sh <dir> <name>...
set -eu
dir=$1
shift
cd "$dir"

ec="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
ca_ext="-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"

san=""
for name in "$@"; do
  case $name in
    *[!0-9.]*) san="$san,DNS:$name" ;;
    *) san="$san,IP:$name" ;;
  esac
done
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "${san#,}" > server.ext

for ca in ca rogue-ca; do
  openssl req -x509 $ec -keyout "$ca.key" -out "$ca.pem" -days 2 -subj "/CN=Vynd $ca" $ca_ext 2>/dev/null
done
for pair in server:ca rogue:rogue-ca; do
  cert=${pair%%:*}
  ca=${pair#*:}
  openssl req $ec -keyout "$cert.key" -out "$cert.csr" -subj "/CN=$1" 2>/dev/null
  openssl x509 -req -in "$cert.csr" -CA "$ca.pem" -CAkey "$ca.key" -CAcreateserial -out "$cert.pem" -days 2 \
    -extfile server.ext 2>/dev/null
done
chmod 644 ./*.key
