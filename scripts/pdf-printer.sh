#!/usr/bin/env bash
# A local CUPS print queue that writes PDF files, for the printing tests and for trying "Print" by hand.
#   pdf-printer.sh         start CUPS if it is not running, make sure the PDF queue exists, accepts jobs and
#                          is the default printer; the last line printed is the folder the PDFs land in
#   pdf-printer.sh stop    stop the CUPS scheduler that this script started (by its process id), nothing else
# Safe to run again at any time. Needs root and the Debian packages cups and printer-driver-cups-pdf.
# Printing is asynchronous: a job is done when `lpstat -o PDF` lists nothing; cups-pdf names the file after
# the job's title, so take the newest *.pdf in the folder.
set -euo pipefail
export LC_ALL=C

queue=${CRESCENT_PDF_QUEUE:-PDF}
state_dir=${CRESCENT_PDF_STATE_DIR:-/tmp/crescent-pdf-printer}
pid_file=$state_dir/cupsd.pid
backend_config=/etc/cups/cups-pdf.conf
model=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd

fail() { echo "pdf-printer.sh: $*" >&2; exit 1; }
scheduler_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
started_cupsd() { [ -f "$pid_file" ] && [ "$(cat "/proc/$(cat "$pid_file")/comm" 2>/dev/null)" = cupsd ]; }

stop_scheduler() {
  if started_cupsd; then
    local pid
    pid=$(cat "$pid_file")
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$pid_file"
}

start_scheduler() {
  scheduler_running && return 0
  rm -f "$pid_file"
  mkdir -p "$state_dir" /run/cups/certs
  setsid cupsd -f >>"$state_dir/cupsd.log" 2>&1 </dev/null &
  echo $! >"$pid_file"
  for _ in $(seq 150); do scheduler_running && return 0; sleep 0.1; done
  fail "cupsd did not start; see $state_dir/cupsd.log and /var/log/cups/error_log"
}

# The folder cups-pdf writes this user's files to, from its own configuration (another tool on this
# machine may have chosen it; it is read, never changed, so both keep working).
output_folder() {
  local user home out
  user=$(id -un)
  home=$(getent passwd "$user" | cut -d: -f6)
  out=$(sed -n -E 's/^[[:space:]]*Out[[:space:]]+//p' "$backend_config" | tail -n 1)
  out=${out:-'${HOME}/PDF'}
  out=${out//'${USER}'/$user}
  echo "${out//'${HOME}'/$home}"
}

if [ "${1:-start}" = stop ]; then
  stop_scheduler
  exit 0
fi

[ "$(id -u)" -eq 0 ] || fail "needs root (it starts the CUPS scheduler and adds a queue)"
for command in cupsd lpadmin lpstat cupsenable cupsaccept; do
  command -v "$command" >/dev/null || fail "'$command' is missing: apt-get install cups"
done
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$backend_config" ] \
  || fail "the cups-pdf backend is missing: apt-get install printer-driver-cups-pdf"

start_scheduler
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  # lpadmin warns that PPD drivers are deprecated; the queue works all the same.
  lpadmin -p "$queue" -E -v cups-pdf:/ -m "$model" 2>/dev/null || true
  lpstat -p "$queue" >/dev/null 2>&1 || fail "could not create the queue $queue"
fi
cupsenable "$queue"
cupsaccept "$queue"
[ "$(lpstat -d 2>/dev/null)" = "system default destination: $queue" ] || lpadmin -d "$queue"
folder=$(output_folder)
mkdir -p "$folder"
echo "PDF queue $queue is the default printer; its files land in:"
echo "$folder"
