#!/usr/bin/env bash
# The installer of one architecture under Wine, in the prefix `./dev` prepares:
# it is made from the built dezor.exe, installs silently into Program Files with
# a Start-menu folder and an uninstaller registered with Windows, the installed
# program starts (its login window appears), and a silent uninstall leaves none
# of the program's files, shortcuts or its registration behind.
#
#   installer-test.sh x86_64|i686 DEZOR_EXE UIDRIVER_EXE CONTROL_IDS WORK_DIR REPORT_XML
#
# Needs WINEPREFIX and DISPLAY (./dev test provides them) and makensis; without
# them it is a skip (exit 77), under CI=true a failure. WINE names the Wine
# loader of the architecture (default: 64-bit).
set -uo pipefail
[ $# -eq 6 ] || { echo "usage: $0 ARCH DEZOR_EXE UIDRIVER_EXE CONTROL_IDS WORK_DIR REPORT_XML" >&2; exit 2; }
arch=$1 exe=$2 driver=$3 control_ids=$4 work=$5 report=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=-all

CASES=0
FAILURES=()
write_report() {
  local f
  mkdir -p "$(dirname "$report")"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuites tests=\"$CASES\" failures=\"${#FAILURES[@]}\" errors=\"0\" name=\"Installer\">"
    echo "<testsuite name=\"Installer_$arch\" tests=\"$CASES\" failures=\"${#FAILURES[@]}\" errors=\"0\">"
    for f in "${FAILURES[@]}"; do
      f=$(printf '%s' "$f" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
      echo "<testcase name=\"step\"><failure message=\"$f\"/></testcase>"
    done
    echo '</testsuite></testsuites>'
  } >"$report"
}

missing=
[ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/drive_c" ] || missing="a prepared Wine prefix (WINEPREFIX)"
[ -n "${DISPLAY:-}" ] || missing="${missing:+$missing, }a display"
command -v makensis >/dev/null || missing="${missing:+$missing, }makensis (nsis)"
if [ -n "$missing" ]; then
  if [ "${CI:-}" = true ]; then
    FAILURES+=("the installer test needs $missing (CI=true, so not skipped)")
    CASES=1
    write_report
    echo "${FAILURES[0]}"
    exit 1
  fi
  echo "installer test skipped: it needs $missing; ./dev test provides them"
  exit 77
fi

# One checked step; a failed one is reported and the test goes on where it can.
# The output goes to a file, not a pipe: a Wine process the step starts (the
# desktop, services) would hold a pipe open long after the step.
check() {
  local name=$1 output
  shift
  CASES=$((CASES + 1))
  if "$@" >"$work/step-output" 2>&1; then
    printf '  ok    %s (%d s)\n' "$name" "$SECONDS"
    return 0
  fi
  output=$(cat "$work/step-output")
  FAILURES+=("$name: $output")
  printf '  FAIL  %s\n        %s\n' "$name" "$output"
  return 1
}
finish() {
  write_report
  echo "installer ($arch): $CASES steps, ${#FAILURES[@]} failed"
  [ ${#FAILURES[@]} -eq 0 ]
  exit
}

case "$arch" in
  x86_64) program_files="Program Files" reg_view=/reg:64 ;;
  i686) program_files="Program Files (x86)" reg_view=/reg:32 ;;
  *) echo "unknown architecture: $arch" >&2; exit 2 ;;
esac
install_dir="$WINEPREFIX/drive_c/$program_files/Dezor"
windows_install_dir="C:\\$program_files\\Dezor"
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Dezor"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dezor'
setup="$work/dezor-$arch-setup.exe"
app_pid=

cleanup() { [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; }
trap cleanup EXIT

control_id() { sed -n "s/^#define IDC_$1 \([0-9][0-9]*\)\b.*/\1/p" "$control_ids"; }
# The uninstall entry's values; nothing where there is no entry.
registered() {
  local values
  values=$("$wine" reg query "$uninstall_key" "$reg_view" 2>/dev/null) || return 0
  tr -d '\r' <<<"$values"
}

installed_as_expected() {
  [ -f "$install_dir/dezor.exe" ] || { echo "no $install_dir/dezor.exe"; return 1; }
  cmp -s "$install_dir/dezor.exe" "$exe" || { echo "the installed dezor.exe is not the built one"; return 1; }
  [ -f "$install_dir/uninstall.exe" ] || { echo "no uninstaller in $install_dir"; return 1; }
  [ -f "$start_menu/Dezor.lnk" ] || { echo "no Start-menu entry: $(ls "$start_menu" 2>&1)"; return 1; }
  local entry
  entry=$(registered)
  [[ "$entry" == *UninstallString*"$windows_install_dir\\uninstall.exe"* ]] ||
    { echo "the uninstaller is not registered: ${entry:-no key}"; return 1; }
  [[ "$entry" == *QuietUninstallString*"/S"* ]] || { echo "no quiet uninstall: $entry"; return 1; }
}

# The installed program shows its login window (its login button among the
# controls), and closing the window ends it.
installed_program_starts() {
  local title='~Dezor v2.1' text i
  "$wine" "$windows_install_dir\\dezor.exe" >/dev/null 2>&1 &
  app_pid=$!
  "$wine" "$driver" wait "$title" 60000 >/dev/null || { echo "no login window appeared"; return 1; }
  text=$("$wine" "$driver" text "$title" "$(control_id btn_login)") ||
    { echo "the window has no login button: $text"; return 1; }
  [ -n "$text" ] || { echo "the login button has no caption"; return 1; }
  "$wine" "$driver" close "$title" >/dev/null
  for i in $(seq 150); do
    kill -0 "$app_pid" 2>/dev/null || { wait "$app_pid"; app_pid=; return 0; }
    sleep 0.2
  done
  echo "dezor.exe still runs after its login window was closed"
  return 1
}

# The uninstaller copies itself elsewhere and goes on from there, so the check
# waits until the program's folder is gone.
uninstall_silently() {
  "$wine" "$install_dir/uninstall.exe" /S || { echo "the uninstaller failed"; return 1; }
  local i
  for i in $(seq 150); do
    [ -e "$install_dir" ] || return 0
    sleep 0.2
  done
  echo "left in $install_dir: $(ls -A "$install_dir")"
  return 1
}

# Within 30 s (the uninstaller's copy may still be at work).
nothing_left() {
  local i entry
  for i in $(seq 60); do
    entry=$(registered)
    [ ! -e "$install_dir" ] && [ ! -e "$start_menu" ] && [ -z "$entry" ] && return 0
    sleep 0.5
  done
  [ ! -e "$install_dir" ] || echo "left: $install_dir"
  [ ! -e "$start_menu" ] || echo "left: $start_menu ($(ls -A "$start_menu"))"
  [ -z "$entry" ] || echo "still registered: $entry"
  return 1
}

echo "== installer ($arch)"
rm -rf "$work"
mkdir -p "$work"
check "the installer is made" "$here/../../../packaging/make-installer.sh" "$arch" "$exe" "$setup" || finish
# A leftover of an earlier run that stopped half-way would hide what this one does.
if [ -e "$install_dir/uninstall.exe" ]; then
  "$wine" "$install_dir/uninstall.exe" /S >/dev/null 2>&1
  sleep 3
fi
check "the installer runs silently" "$wine" "$setup" /S || finish
check "the program, its Start-menu entry and its uninstaller are installed" installed_as_expected
check "the installed program shows its login window" installed_program_starts
check "the uninstaller runs silently" uninstall_silently
check "nothing of the program is left" nothing_left
finish
