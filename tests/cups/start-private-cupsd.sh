#!/usr/bin/env bash
# Starts a CUPS server of the tests' own in FOLDER (its configuration, spool,
# socket and the PDF files its queues write), so that nothing of the
# machine's own printing is touched. Prints the socket path.
#   start-private-cupsd.sh FOLDER        start it and add the test queues
#   start-private-cupsd.sh FOLDER stop   stop it
set -euo pipefail
dir=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
if [ "${2:-}" = stop ]; then
  pkill -f "cupsd -[cC] $dir/conf/cupsd.conf" 2>/dev/null || true
  # cupsd writes its cache on the way out; wait so the folder can be removed.
  for _ in $(seq 1 50); do
    pgrep -f "cupsd -[cC] $dir/conf/cupsd.conf" >/dev/null || break
    sleep 0.1
  done
  exit 0
fi
mkdir -p "$dir"/{conf/ppd,conf/ssl,spool/tmp,cache,log,state,out}
chmod 0755 "$dir" "$dir"/*
chmod 0777 "$dir/out"
cat > "$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$dir/conf/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
FileDevice Yes
ServerRoot $dir/conf
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF
/usr/sbin/cupsd -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf"
export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 1 50); do [ -S "$CUPS_SERVER" ] && break; sleep 0.1; done
lpadmin -p EnvelopePDF -E -v "file://$dir/out/envelope.pdf" -P "$here/envelope-pdf.ppd" 2>/dev/null
lpadmin -p PlainPDF -E -v "file://$dir/out/plain.pdf" -P "$here/envelope-pdf.ppd" -o InputSlot-default=Tray1 2>/dev/null
lpadmin -d PlainPDF 2>/dev/null
echo "$CUPS_SERVER"
