#!/usr/bin/env bash
# A CUPS scheduler of its own with a PDF queue, for the printing tests and for trying "Print" by hand.
# Its configuration, spool, logs, socket and the PDFs it makes all live in one folder; it is reached
# only through CUPS_SERVER, so /etc/cups, the machine's default printer and any system cupsd stay as
# they were.
#   pdf-printer.sh start DIR   start the scheduler in DIR (made if missing) with the queue PDF as its
#                              default printer; safe to run again. Prints two lines:
#                                CUPS_SERVER=DIR/cupsd.sock   (export it to print there)
#                                DIR/pdf                      (where each job lands as job-<id>.pdf)
#   pdf-printer.sh stop DIR    stop the scheduler started in DIR, by its process id, nothing else; fails
#                              when the machine's own printing (its default printer, whether its
#                              scheduler runs, /etc/cups) is not as start found it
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
export CUPS_SERVER=$socket

scheduler_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
# The cupsd this script started in this folder, not any other.
started_pid() {
  local pid
  [ -f "$pid_file" ] || return 1
  pid=$(cat "$pid_file")
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = cupsd ] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir/cupsd.conf" || return 1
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
  local pid
  if pid=$(started_pid); then
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$pid_file" "$socket"
}

# The backend of the queue: the job's PostScript, made PDF by Ghostscript, becomes
# <folder>/job-<id>.pdf, the folder being the path of the device URI (pdffolder:/some/folder).
# Owner-only permissions make cupsd run it as its own user, who can write the build tree.
write_backend() {
  local backend=$dir/serverbin/backend/pdffolder
  mkdir -p "$dir/serverbin/backend"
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

write_configuration() {
  mkdir -p "$dir/spool/tmp" "$dir/log" "$dir/cache" "$dir/state" "$dir/pdf" "$dir/serverbin"
  # The system's filters and helper programs, through links; only the backends are this folder's own.
  for part in cgi-bin daemon driver filter monitor notifier; do
    if [ -e "/usr/lib/cups/$part" ]; then ln -sfn "/usr/lib/cups/$part" "$dir/serverbin/$part"; fi
  done
  cat >"$dir/cups-files.conf" <<FILES
ServerRoot $dir
ServerBin $dir/serverbin
StateDir $dir/state
CacheDir $dir/cache
DataDir /usr/share/cups
RequestRoot $dir/spool
TempDir $dir/spool/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
FILES
  # Only the socket, nothing on the network; whoever reaches the socket may do anything.
  # The queue PDF, this scheduler's default, written before it starts: no lpadmin call is made,
  # so nothing can reach another scheduler's printers or default.
  mkdir -p "$dir/ppd"
  cp "$ppd" "$dir/ppd/$queue.ppd"
  cat >"$dir/printers.conf" <<PRINTERS
<DefaultPrinter $queue>
Info $queue
DeviceURI pdffolder:$dir/pdf
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
PRINTERS
  cat >"$dir/cupsd.conf" <<CONF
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
  write_configuration
  write_backend
  setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 </dev/null &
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
