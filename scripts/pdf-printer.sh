#!/usr/bin/env bash
# A CUPS scheduler of its own with a PDF queue, for the printing tests and for trying "Print" by hand.
# It is reached only through CUPS_SERVER, so /etc/cups, the machine's default printer and any system
# cupsd stay as they were. Its socket, logs and the PDFs it makes live in DIR; its configuration,
# spool and programs in a folder of its own under /tmp (named in DIR/area, removed at stop), because
# a cupsd started as root runs its filters as the user lp, who may not be able to reach DIR (a
# checkout inside a folder closed to other users).
#   pdf-printer.sh start DIR   start the scheduler for DIR (made if missing) with the queue PDF as its
#                              default printer; safe to run again. Prints two lines:
#                                CUPS_SERVER=DIR/cupsd.sock   (export it to print there)
#                                DIR/pdf                      (where each job lands as job-<id>.pdf)
#                              The scheduler's log is DIR/log/error_log.
#   pdf-printer.sh stop DIR    stop the scheduler started for DIR, by its process id, nothing else, and
#                              remove its folder under /tmp; fails when the machine's own printing (its
#                              default printer, whether its scheduler runs, /etc/cups) is not as start
#                              found it
# Exits 77 when this machine has no cupsd, CUPS tools or Ghostscript (the tests count that as skipped).
# Printing is asynchronous: a job is done when `lpstat -o PDF` lists nothing.
set -euo pipefail
export LC_ALL=C

usage() { echo "usage: pdf-printer.sh start|stop DIR" >&2; exit 2; }
fail() { echo "pdf-printer.sh: $*" >&2; exit 1; }
[ $# -eq 2 ] || usage
action=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
queue=PDF
socket=$dir/cupsd.sock
pid_file=$dir/cupsd.pid
area_file=$dir/area
export CUPS_SERVER=$socket

# The scheduler's folder under /tmp, as start made it: ours, a real folder, not a link.
recorded_area() {
  local area
  [ -f "$area_file" ] || return 1
  area=$(cat "$area_file")
  [[ $area =~ ^/tmp/crescent-cups\.[A-Za-z0-9]+$ ]] || return 1
  [ -d "$area" ] && [ ! -L "$area" ] && [ -O "$area" ] || return 1
  echo "$area"
}

scheduler_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
# The cupsd this script started for this folder, not any other.
started_pid() {
  local pid area
  [ -f "$pid_file" ] || return 1
  area=$(recorded_area) || return 1
  pid=$(cat "$pid_file")
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$area/cupsd.conf" || return 1
  echo "$pid"
}

# What the machine's own printing looks like: asked without CUPS_SERVER, each question bounded.
system_printing() {
  (
    unset CUPS_SERVER
    echo "default: $(timeout 10 lpstat -d 2>&1)"
    echo "scheduler: $(timeout 10 lpstat -r 2>&1)"
    find /etc/cups -type f -exec md5sum {} + 2>/dev/null | sort -k2
  )
}

stop_scheduler() {
  local pid area
  if pid=$(started_pid); then
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  if area=$(recorded_area); then rm -rf -- "$area"; fi
  rm -f "$pid_file" "$socket" "$area_file"
}

# A new folder for the scheduler that every user may pass through (mktemp makes it 0700, ours
# alone): cupsd itself narrows what lies inside to itself and the filter user.
make_area() {
  area=$(mktemp -d /tmp/crescent-cups.XXXXXXXX)
  chmod 0755 "$area"
  echo "$area" >"$area_file"
}

# The backend of the queue: the job's PostScript, made PDF by Ghostscript, becomes
# <folder>/job-<id>.pdf, the folder being the path of the device URI (pdffolder:/some/folder).
# Owner-only permissions make cupsd run it as its own user, who can write DIR.
write_backend() {
  local backend=$area/serverbin/backend/pdffolder
  mkdir -p "$area/serverbin/backend"
  cat >"$backend" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct pdffolder "Unknown" "PDF files in a folder"'
  exit 0
fi
out="${DEVICE_URI#pdffolder:}/job-$1.pdf"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$out.part" "${6:--}" >&2 || exit 1
chmod 0644 "$out.part" && mv "$out.part" "$out"
BACKEND
  chmod 0700 "$backend"
}

# Everything a filter reads or runs (the programs, the job's files, the queue's description) is
# in the area; only the scheduler itself and the backend, as the invoking user, write into DIR.
write_configuration() {
  [ ! -L "$dir/pdf" ] || fail "$dir/pdf is a link; the PDFs go into a folder of DIR's own"
  mkdir -p "$dir/log" "$dir/pdf" "$area/spool/tmp" "$area/cache" "$area/state" "$area/serverbin"
  # A new scheduler numbers its jobs from 1 again: an earlier one's PDFs would pass for new ones.
  rm -f "$dir/pdf"/job-*.pdf "$dir/pdf"/job-*.pdf.part
  # The system's filters and helper programs, through links; only the backends are this scheduler's own.
  for part in cgi-bin daemon driver filter monitor notifier; do
    if [ -e "/usr/lib/cups/$part" ]; then ln -sfn "/usr/lib/cups/$part" "$area/serverbin/$part"; fi
  done
  cat >"$area/cups-files.conf" <<FILES
ServerRoot $area
ServerBin $area/serverbin
StateDir $area/state
CacheDir $area/cache
DataDir /usr/share/cups
RequestRoot $area/spool
TempDir $area/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $area/printcap
FILES
  # Only the socket, nothing on the network; whoever reaches the socket may do anything.
  # The queue PDF, this scheduler's default, written before it starts: no lpadmin call is made,
  # so nothing can reach another scheduler's printers or default.
  mkdir -p "$area/ppd"
  cp "$ppd" "$area/ppd/$queue.ppd"
  cat >"$area/printers.conf" <<PRINTERS
<DefaultPrinter $queue>
Info $queue
DeviceURI pdffolder:$dir/pdf
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
PRINTERS
  cat >"$area/cupsd.conf" <<CONF
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel info
MaxLogSize 0
<Location />
  Order deny,allow
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}

start_scheduler() {
  started_pid >/dev/null && scheduler_running && return 0
  stop_scheduler
  make_area
  write_configuration
  write_backend
  setsid cupsd -f -c "$area/cupsd.conf" -s "$area/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 </dev/null &
  echo $! >"$pid_file"
  for _ in $(seq 150); do scheduler_running && return 0; sleep 0.1; done
  fail "cupsd did not start; see $dir/log/error_log and $dir/log/cupsd.out"
}

# The PostScript printer description cups-pdf comes with: page sizes and margins of a PDF printer.
printer_description() {
  local ppd
  for ppd in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/cups/model/CUPS-PDF_opt.ppd; do
    [ -f "$ppd" ] && { echo "$ppd"; return 0; }
  done
  return 1
}

case $action in
  stop)
    stop_scheduler
    if [ -f "$dir/system-printing" ]; then
      system_printing | diff "$dir/system-printing" - >&2 || fail "the machine's own printing changed meanwhile"
      rm -f "$dir/system-printing"
    fi
    exit 0
    ;;
  start) ;;
  *) usage ;;
esac

for command in cupsd lpstat gs; do
  command -v "$command" >/dev/null || { echo "pdf-printer.sh: '$command' is missing: apt-get install cups ghostscript" >&2; exit 77; }
done
ppd=$(printer_description) || { echo "pdf-printer.sh: no PDF printer description: apt-get install printer-driver-cups-pdf" >&2; exit 77; }
# A socket's name holds at most 107 bytes.
[ ${#socket} -lt 108 ] || fail "the folder's path is too long for a socket: $socket"

[ -f "$dir/system-printing" ] || system_printing >"$dir/system-printing"
start_scheduler
[ "$(lpstat -d 2>/dev/null)" = "system default destination: $queue" ] ||
  fail "the queue $queue is not the scheduler's default; see $dir/log/error_log"
echo "CUPS_SERVER=$socket"
echo "$dir/pdf"
