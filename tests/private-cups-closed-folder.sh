#!/usr/bin/env bash
# The private PDF printer prints from inside a folder that only its owner may enter, as a
# checkout in a 0700 home or mktemp folder is: a cupsd started as root runs its filters as the
# user lp, who must still reach them. Usage: private-cups-closed-folder.sh PDF-PRINTER-SCRIPT
# Exits 77 when the printer script finds no CUPS on this machine.
set -euo pipefail
export LC_ALL=C
printer_script=$1
closed=$(mktemp -d)
cups=$closed/cups
trap 'bash "$printer_script" stop "$cups" >/dev/null 2>&1 || true; rm -rf "$closed"' EXIT

status=0
bash "$printer_script" start "$cups" >/dev/null || status=$?
[ "$status" -eq 0 ] || exit "$status"
export CUPS_SERVER=$cups/cupsd.sock
printf '%%!PS\n72 72 moveto 500 700 lineto stroke showpage\n' >"$closed/page.ps"
lp -d PDF "$closed/page.ps" >/dev/null

log=$cups/log/error_log
for _ in $(seq 200); do
  if grep -qF '[Job 1] Job completed.' "$log" && [ -s "$cups/pdf/job-1.pdf" ]; then
    bash "$printer_script" stop "$cups"
    exit 0
  fi
  sleep 0.1
done
echo "no PDF within 20 s from a scheduler inside a closed folder; its log ends:" >&2
grep -vE '\] (argv|envp)\[' "$log" | tail -30 >&2
exit 1
