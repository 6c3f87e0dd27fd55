#!/usr/bin/env bash
# Drives the real dezor.exe under Wine against a running reference control
# server: the login window, a refused and an accepted login, the main window,
# the batch test, the speed-test window, a connection on the simulated network
# and its disconnect, a game picked in the game chooser and a game-only
# connection with its route list, the about box, the registration dialog's refusals, a
# clean exit that wrote the machine key; then a connection with issued
# credentials whose traffic ticks and whose status report reaches the server,
# and the one-key IP change on its hot key with the refusal of a second press;
# then the same client in English with a connection that drops and is
# redialled, the diagnostics log the runs wrote, an exit in the middle of a
# batch test while a name lookup hangs, and last, in a network namespace whose
# lines answer with set delays, the batch test, "connect fastest" and the
# connection's health.
# Every check is a step and is photographed.
#
# Every action (settext, click, select, check, menu, answer, close) is checked:
# a control name that src/win32ui/res/ControlIds.h does not define, or an action
# the UI driver cannot carry out, stops the walkthrough with an error naming the
# action, since every step after it would only report its consequences.
#
# Environment:
#   WINE64, WINEPREFIX, DISPLAY     the prepared prefix and display
#   DEZOR_EXE, UIDRIVER_EXE         the programs (Windows builds)
#   DEZOR_REFSERVER_PORTS           "primary,fallback" of the running server
#   OUT_DIR                         where the screenshots go
#   RESULTS_XML                     optional: a JUnit report of the steps
#   CONTROL_IDS                     src/win32ui/res/ControlIds.h
#   WALKTHROUGH_PREPARE_ONLY        set: only point the client at the server
#   DEZOR_REFSERVER_EXE, DEZOR_ICMP_RESPONDER
#                                   the measured network's server and ICMP responder
#                                   (native builds); without them that phase is not run
set -uo pipefail

# Without them the walkthrough skips (exit 77); under CI=true, where ./dev test
# provides them, their absence is a failure.
if [ -z "${DEZOR_REFSERVER_PORTS:-}" ] || [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  missing="it needs a running reference server (DEZOR_REFSERVER_PORTS), a display and a Wine prefix; ./dev test provides them"
  if [ "${CI:-}" = true ]; then
    echo "walkthrough FAILED (CI=true, so not skipped): $missing"
    exit 1
  fi
  echo "walkthrough skipped: $missing"
  exit 77
fi
: "${WINE64:?}" "${DEZOR_EXE:?}" "${UIDRIVER_EXE:?}" "${OUT_DIR:?}" "${CONTROL_IDS:?}"
export WINEDEBUG=-all
mkdir -p "$OUT_DIR"

PRIMARY_PORT=${DEZOR_REFSERVER_PORTS%%,*}
FALLBACK_PORT=${DEZOR_REFSERVER_PORTS##*,}
SERVICE_KEY='HKLM\SOFTWARE\zivezororirovo\service'
MACHINE_KEY='HKLM\SOFTWARE\zivezororirovo'
USER_KEY='HKCU\Software\zivezororirovo'

CN_TITLE='Dezor v2.1'
EN_TITLE='Dezor Network Game Client v2.1'
CN_WINDOW="$CN_TITLE (模拟网络)"
EN_WINDOW="$EN_TITLE (simulated network)"
CN_SETTINGS="高级设置"

STEPS=0
FAILED=0
NOT_RUN=0
WORK_DIR=$(mktemp -d)
STEP_OUTPUT="$WORK_DIR/step-output"
FAILURES=()
SKIPPED=()
APP_PID=
NAME_SERVER_PID=
CURRENT_STEP=
# The walkthrough's own output, also while a step's output is being captured.
exec 3>&1

# Ends the walkthrough: the current step failed in a way that makes the rest
# meaningless. The client is stopped by the exit trap.
stop_walkthrough() {
  FAILED=$((FAILED + 1))
  FAILURES+=("$CURRENT_STEP: $1")
  printf '  FAIL  %s\n        %s\n' "$CURRENT_STEP" "$1" >&3
  write_report
  echo "walkthrough stopped at \"$CURRENT_STEP\": $STEPS steps, $FAILED failed" >&3
  exit 1
}

# Sets CONTROL_ID to the id of a control or menu command named in ControlIds.h.
# Runs in the walkthrough's own shell (never inside $(...)), so that an unknown
# name stops the walkthrough.
control_id() {
  CONTROL_ID=$(sed -n "s/^#define \(IDC\|IDM\)_$1 \([0-9][0-9]*\)\b.*/\2/p" "$CONTROL_IDS")
  [[ "$CONTROL_ID" =~ ^[0-9]+$ ]] ||
    stop_walkthrough "unknown control name \"$1\" (not defined in $CONTROL_IDS)"
}

# Runs the UI driver; its standard output is the command's. A command that
# failed adds to it why: its exit code and what the driver and Wine wrote to
# standard error. Wine's error channel is on for the driver, so that a failure
# of Wine itself is told too; after a command that succeeded, that channel's
# output is dropped.
drive() {
  local errors rc
  errors=$(mktemp "$WORK_DIR/driver-errors.XXXXXX")
  WINEDEBUG=-all,err+all "$WINE64" "$UIDRIVER_EXE" "$@" 2>"$errors"
  rc=$?
  if [ "$rc" -ne 0 ]; then
    printf 'dezor-uidriver %s: exit code %d' "$*" "$rc"
    if [ -s "$errors" ]; then
      printf ', standard error:\n%s\n' "$(cat "$errors")"
    else
      printf ', nothing on standard error\n'
    fi
  fi
  rm -f "$errors"
  return "$rc"
}
reg() { "$WINE64" reg "$@" >/dev/null 2>&1; }
shot() { import -window root "$OUT_DIR/$1.png" 2>/dev/null || true; }

# One checked step: a name and a command that must succeed.
step() {
  local name=$1 output
  shift
  CURRENT_STEP=$name
  STEPS=$((STEPS + 1))
  # Run in this shell (not a subshell), so a step may wait for the client.
  if "$@" >"$STEP_OUTPUT" 2>&1; then
    printf '  ok    %s\n' "$name"
  else
    output=$(cat "$STEP_OUTPUT")
    FAILED=$((FAILED + 1))
    FAILURES+=("$name: $output")
    printf '  FAIL  %s\n        %s\n' "$name" "$output"
  fi
}

# A step that could not run here, with the reason; listed in the summary.
not_run() {
  STEPS=$((STEPS + 1))
  NOT_RUN=$((NOT_RUN + 1))
  SKIPPED+=("$1: $2")
  printf '  SKIP  %s\n        %s\n' "$1" "$2"
}

# One checked action: a name, a driver command, the window title, then the
# control's name from ControlIds.h (for commands that act on a control or a
# menu command) and the command's other arguments. An answered message box
# must go away. A failed action stops the walkthrough.
act() {
  local name=$1 command=$2 title=$3 output
  shift 3
  CURRENT_STEP=$name
  STEPS=$((STEPS + 1))
  local arguments=("$command" "$title")
  case "$command" in
    settext | click | select | check | key | menu)
      [ $# -ge 1 ] || stop_walkthrough "walkthrough error: $command needs a control name"
      control_id "$1"
      arguments+=("$CONTROL_ID")
      shift
      ;;
    answer | close) ;;
    # The hot key the client registered under its atom.
    hotkey) arguments+=(MyHotKey) ;;
    *) stop_walkthrough "walkthrough error: \"$command\" is not an action" ;;
  esac
  arguments+=("$@")
  output=$(drive "${arguments[@]}") || stop_walkthrough "$output"
  if [ "$command" = answer ]; then
    output=$(drive gone "$title" 5000) || stop_walkthrough "the box stays after the answer: $output"
  fi
  printf '  ok    %s\n' "$name"
}

# The text of a control must become `expected` (a time-out fails the step).
# Windows come and go (the login window closes before the main window shows),
# so wait for the window first.
text_is() {
  control_id "$2"
  drive wait "$1" "${4:-10000}" && drive waittext "$1" "$CONTROL_ID" "$3" "${4:-10000}"
}
# The text of a control must contain `part`.
text_has() {
  local text
  control_id "$2"
  text=$(drive text "$1" "$CONTROL_ID") || { echo "$text"; return 1; }
  [[ "$text" == *"$3"* ]] || { echo "\"$text\" lacks \"$3\""; return 1; }
}
# Sets ROWS to the rows of a report list (or the lines of a list box). While
# the batch test runs, the main window may be too busy to answer the driver in
# time; a read that got no answer is tried again, up to five times.
read_rows() {
  local i
  for i in 1 2 3 4 5; do
    ROWS=$(drive rows "$1" "$2") && return 0
    sleep 0.3
  done
  echo "$ROWS"
  return 1
}
# The rows of a report list must contain `part`.
# Within 15 s, the rows hold `part` (lists load on a timer after the window shows).
rows_have() {
  local end=$((SECONDS + 15))
  control_id "$2"
  while :; do
    read_rows "$1" "$CONTROL_ID" || return 1
    [[ "$ROWS" == *"$3"* ]] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.2
  done
  echo "rows lack \"$3\": $ROWS"
  return 1
}
# Chooses an area and waits for its rows. A render of the window that comes
# between the driver's choice and its notification puts the model's area back:
# the window's set-up right after it shows, or the tail of a disconnect or a
# paused test. A choice so overtaken is made again (at most three times in all).
choose_area() {
  local window=$1 index=$2 row=$3 attempt output
  control_id AreaTxt2
  for attempt in 1 2 3; do
    output=$(drive select "$window" "$CONTROL_ID" "$index") || { echo "$output"; return 1; }
    local end=$((SECONDS + 5))
    control_id vt1
    while :; do
      read_rows "$window" "$CONTROL_ID" || return 1
      if [[ "$ROWS" == *"$row"* ]]; then
        [ "$attempt" -eq 1 ] || echo "chosen $attempt times: a render put the earlier area back over the choice"
        return 0
      fi
      [ "$SECONDS" -lt "$end" ] || break
      sleep 0.2
    done
    control_id AreaTxt2
  done
  echo "rows lack \"$row\" after three choices: $ROWS"
  return 1
}
# Chooses an item of a combo box and waits until the window shows it chosen
# for longer than a render takes. A render of the window between the driver's
# choice and its notification puts the model's choice back; such a choice is
# made again (at most three times in all).
choose_item() {
  local window=$1 index=$3 expected=$4 attempt output text=
  control_id "$2"
  for attempt in 1 2 3; do
    output=$(drive select "$window" "$CONTROL_ID" "$index") || { echo "$output"; return 1; }
    sleep 1.5
    text=$(drive text "$window" "$CONTROL_ID") || { echo "$text"; return 1; }
    if [ "$text" = "$expected" ]; then
      [ "$attempt" -eq 1 ] || echo "chosen $attempt times: a render overtook the choice"
      return 0
    fi
  done
  echo "the box shows \"$text\" after three choices"
  return 1
}
rows_lack() {
  control_id "$2"
  read_rows "$1" "$CONTROL_ID" || return 1
  [[ "$ROWS" != *"$3"* ]] || { echo "rows show \"$3\": $ROWS"; return 1; }
}
# Within 15 s, a list box holds `count` lines.
list_lines_become() {
  local end=$((SECONDS + 15))
  control_id "$2"
  while [ "$SECONDS" -lt "$end" ]; do
    read_rows "$1" "$CONTROL_ID" || return 1
    [ "$(grep -c . <<<"$ROWS")" -eq "$3" ] && return 0
    sleep 0.2
  done
  echo "the list shows: $ROWS"
  return 1
}
# Within 15 s, some row of the line tree matches the extended regular expression.
rows_become() {
  local end=$((SECONDS + 15))
  control_id vt1
  while [ "$SECONDS" -lt "$end" ]; do
    read_rows "$1" "$CONTROL_ID" || return 1
    grep -Eq "$2" <<<"$ROWS" && return 0
    sleep 0.2
  done
  echo "no row matches $2: $ROWS"
  return 1
}
# For `seconds`, some row of the line tree keeps matching the expression.
row_stays() {
  local end=$((SECONDS + $2))
  control_id vt1
  while [ "$SECONDS" -lt "$end" ]; do
    read_rows "$1" "$CONTROL_ID" || return 1
    grep -Eq "$3" <<<"$ROWS" || { echo "no row matches $3 any more: $ROWS"; return 1; }
    sleep 0.2
  done
}
# A message box shows `part`. The box's window exists a moment before its
# text does, and a busy client may not answer the driver at once, so a read
# that failed or found no text is tried again for up to 10 s.
box_says() {
  local text read_ok end=$((SECONDS + 10))
  while :; do
    read_ok=1
    text=$(drive msgbox "$1") || read_ok=0
    [ "$read_ok" -eq 1 ] && [ -n "$text" ] && break
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.2
  done
  [ "$read_ok" -eq 1 ] || { echo "the message box could not be read: $text"; return 1; }
  [[ "$text" == *"$2"* ]] || { echo "box says \"$text\", not \"$2\""; return 1; }
}
# The traffic line of the connected phase, in the traffic label and the status
# bar's (hidden) traffic panel.
TRAFFIC_PATTERN='^已加速:([0-9]+)KB/([0-9]+)KB  在线时间:([0-9]{2}:[0-9]{2}:[0-9]{2})$'
# Within 10 s, the traffic label shows a traffic line other than `previous`;
# sets TRAFFIC to it.
traffic_shows() {
  local window=$1 previous=${2:-} text= end=$((SECONDS + 10))
  control_id datalabel
  while :; do
    text=$(drive text "$window" "$CONTROL_ID") || text=
    if [[ "$text" =~ $TRAFFIC_PATTERN ]] && [ "$text" != "$previous" ]; then
      TRAFFIC=$text
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.3
  done
  echo "the traffic label shows \"$text\" (before: \"$previous\")"
  return 1
}
# The next traffic line: later, and more bytes sent and received.
traffic_ticks() {
  local window=$1 first=$TRAFFIC
  traffic_shows "$window" "$first" || return 1
  [[ "$first" =~ $TRAFFIC_PATTERN ]]
  local sent=${BASH_REMATCH[1]} received=${BASH_REMATCH[2]}
  [[ "$TRAFFIC" =~ $TRAFFIC_PATTERN ]]
  [ "${BASH_REMATCH[1]}" -gt "$sent" ] && [ "${BASH_REMATCH[2]}" -gt "$received" ] ||
    { echo "the traffic did not grow: \"$first\", then \"$TRAFFIC\""; return 1; }
}
# The status bar's traffic panel holds the traffic label's line (read between
# two reads of the label that agree, so that no tick came in between).
traffic_panel_matches() {
  local label panel again attempt
  for attempt in 1 2 3; do
    control_id datalabel
    label=$(drive text "$1" "$CONTROL_ID") || { echo "$label"; return 1; }
    control_id StatusBar1_Panel1
    panel=$(drive text "$1" "$CONTROL_ID") || { echo "$panel"; return 1; }
    control_id datalabel
    again=$(drive text "$1" "$CONTROL_ID") || { echo "$again"; return 1; }
    [ "$label" = "$again" ] || continue
    [ "$panel" = "$label" ] && return 0
    echo "the panel shows \"$panel\", the label \"$label\""
    return 1
  done
  echo "a tick came between every two reads"
  return 1
}
SERVER_REQUESTS="$(dirname "${BASH_SOURCE[0]}")/server-requests.py"
STATUSCHECK_PATH=/sysadmin/useradmin/statuscheckzelvo21.php
# Sets REQUEST_MARK to the last request the reference server has recorded.
mark_server_requests() {
  REQUEST_MARK=$(python3 "$SERVER_REQUESTS" "$PRIMARY_PORT" last) || { echo "$REQUEST_MARK"; return 1; }
}
# Within `seconds`, the reference server records a status report after
# REQUEST_MARK: the eight fields in order, for demo on the line 127.0.0.11 over
# the simulated tunnel, at least 218 s online, answered "ok".
status_report_reaches_server() {
  local end=$((SECONDS + $1)) reports= form answer online
  local fields='^serverip=127\.0\.0\.11&userpeerip=127\.0\.0\.1&clientip=10\.8\.0\.2&uniqueid=[0-9]+&username=demo&xmitdata=[0-9]+&recvdata=[0-9]+&onlinetime=([0-9]+)$'
  while :; do
    reports=$(python3 "$SERVER_REQUESTS" "$PRIMARY_PORT" after "$REQUEST_MARK" "$STATUSCHECK_PATH") ||
      { echo "$reports"; return 1; }
    [ -n "$reports" ] && break
    [ "$SECONDS" -lt "$end" ] || { echo "no status report within $1 s"; return 1; }
    sleep 2
  done
  [ "$(grep -c . <<<"$reports")" -eq 1 ] || { echo "more than one report: $reports"; return 1; }
  form=${reports%%$'\t'*}
  answer=${reports#*$'\t'}
  [[ "$form" =~ $fields ]] || { echo "the report's fields: $form"; return 1; }
  online=${BASH_REMATCH[1]}
  [ "$online" -ge 218000 ] || { echo "reported after $online ms online"; return 1; }
  [ "$answer" = ok ] || { echo "the server answered \"$answer\""; return 1; }
  echo "$form"
}
# The status label shows `text` at some moment within `ms`.
status_passes_through() {
  control_id statuslabel
  drive waittext "$1" "$CONTROL_ID" "$2" "$3"
}
# The client's diagnostics log in the prefix (%LOCALAPPDATA%\Dezor\dezor.log).
log_file() { find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Dezor/dezor.log' 2>/dev/null | head -1; }
# The log is UTF-8 (with its byte-order mark) and holds every given text.
log_has() {
  local file part
  file=$(log_file)
  [ -n "$file" ] || { echo "no dezor.log in the prefix"; return 1; }
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || { echo "no UTF-8 mark"; return 1; }
  for part in "$@"; do
    grep -qF -- "$part" "$file" || { echo "the log lacks \"$part\": $(cat "$file")"; return 1; }
  done
}
# The simulated machine's routing table as the log shows it after each of
# the last two disconnects: the same routes.
tables_after_last_two_disconnects_match() {
  local file end=$((SECONDS + 10))
  while :; do
    file=$(log_file)
    [ -n "$file" ] && awk '
      / simnet: route table / { table = index($0, "after RestoreNetworkOnDisconnect:") > 0; if (table) { n++; t[n] = "" }; next }
      / simnet:   / { if (table) t[n] = t[n] substr($0, index($0, "simnet:")) "\n"; next }
      { table = 0 }
      END { if (n < 2) exit 2; if (t[n] != t[n - 1]) { printf "before:\n%safter:\n%s", t[n - 1], t[n]; exit 1 } }
    ' "$file" && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  echo "the tables after the last two disconnects differ, or there are not two"
  return 1
}
# Within `seconds`, the log holds the given texts on lines in that order.
log_shows_in_order() {
  local end=$((SECONDS + $1)) file
  shift
  while :; do
    file=$(log_file)
    [ -n "$file" ] && log_order_holds "$file" "$@" && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  echo "the log lacks, in this order: $*"
  [ -n "$file" ] && cat "$file"
  return 1
}
log_order_holds() {
  local file=$1 from=1 part line
  shift
  for part in "$@"; do
    line=$(tail -n "+$from" "$file" | grep -nF -m1 -- "$part" | cut -d: -f1)
    [ -n "$line" ] || return 1
    from=$((from + line))
  done
}
# No given text appears anywhere in the log.
log_lacks() {
  local file part
  file=$(log_file)
  [ -n "$file" ] || { echo "no dezor.log in the prefix"; return 1; }
  for part in "$@"; do
    ! grep -qF -- "$part" "$file" || { echo "the log holds \"$part\""; return 1; }
  done
}
machine_value_is() {
  local out
  out=$("$WINE64" reg query "$MACHINE_KEY" /reg:32 /v "$1" 2>/dev/null | tr -d '\r')
  [[ "$out" == *"$1"*"REG_SZ"*"$2"* ]] || { echo "machine key $1: ${out:-missing}"; return 1; }
}
process_ended() {
  local i
  for i in $(seq 100); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      local rc=$?
      APP_PID=
      [ "$rc" -eq 0 ] || { echo "exit code $rc"; return 1; }
      return 0
    fi
    sleep 0.1
  done
  echo "dezor.exe still runs"
  return 1
}

start_client() {
  "$WINE64" "$DEZOR_EXE" >/dev/null 2>&1 &
  APP_PID=$!
}

stop_client() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  APP_PID=
}

# A name lookup that hangs: the client runs in a mount namespace of its own in
# which /etc/resolv.conf names only a loopback name server that never answers
# (silent-name-server.py), with the longest time-out the resolver accepts. Wine
# resolves names in the program's own process, so every lookup of a name that
# /etc/hosts lacks waits 30 s; the wineserver and everything else keep the
# machine's resolver.
SILENT_NAME_SERVER=127.53.0.1

# Why the client cannot be given its own resolver here; nothing when it can.
resolver_isolation_problem() {
  command -v unshare >/dev/null || { echo "unshare (util-linux) is missing"; return; }
  unshare --mount --propagation private true 2>/dev/null ||
    echo "no mount namespace can be made here (it needs root rights)"
}

start_silent_name_server() {
  local i
  python3 "$(dirname "${BASH_SOURCE[0]}")/silent-name-server.py" "$SILENT_NAME_SERVER" \
    "$WORK_DIR/name-server.ready" >"$WORK_DIR/name-server.log" 2>&1 &
  NAME_SERVER_PID=$!
  for i in $(seq 100); do
    [ -s "$WORK_DIR/name-server.ready" ] && return 0
    kill -0 "$NAME_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the silent name server did not start: $(cat "$WORK_DIR/name-server.log")"
  return 1
}

stop_silent_name_server() {
  [ -n "$NAME_SERVER_PID" ] && kill "$NAME_SERVER_PID" 2>/dev/null
  NAME_SERVER_PID=
}

start_client_with_silent_resolver() {
  printf 'nameserver %s\noptions timeout:30 attempts:1\n' "$SILENT_NAME_SERVER" \
    >"$WORK_DIR/resolv.conf"
  # unshare and sh exec the next program, so APP_PID ends up being the client.
  unshare --mount --propagation private \
    sh -c 'mount --bind "$1" /etc/resolv.conf && exec "$2" "$3"' sh \
    "$WORK_DIR/resolv.conf" "$WINE64" "$DEZOR_EXE" >/dev/null 2>&1 &
  APP_PID=$!
}

# The reference server the client finds: its primary and fallback ports.
prepare_registry_ports() {
  reg add "$SERVICE_KEY" /reg:32 /v primarydiscoveryport /d "$1" /f
  reg add "$SERVICE_KEY" /reg:32 /v fallbackdiscoveryport /d "$2" /f
  reg add "$SERVICE_KEY" /reg:32 /v bannerport /d "$1" /f
  reg add "$SERVICE_KEY" /reg:32 /v accountformport /d "$1" /f
}

# The client talks to the reference server, on a simulated network, and starts
# as on a first run: no remembered login, no language, no saved selection.
prepare_registry() {
  reg delete "$USER_KEY" /f
  reg delete "$MACHINE_KEY" /reg:32 /f
  prepare_registry_ports "$PRIMARY_PORT" "$FALLBACK_PORT"
  reg add "$SERVICE_KEY" /reg:32 /v simulatednetwork /t REG_DWORD /d 1 /f
  reg delete "$SERVICE_KEY" /reg:32 /v simulateddropseconds /f
  # Once connected, the window stays on screen rather than going to the tray.
  reg add "$USER_KEY" /v taskmincheck /t REG_DWORD /d 0 /f
  local old_log
  old_log=$(log_file)
  [ -n "$old_log" ] && rm -f "$old_log" "${old_log%dezor.log}dezor.old.log"
}

chinese_session() {
  echo "== Chinese: login, main window, batch test, speed test, about box, registration, exit"
  start_client
  step "login window appears" drive wait "$CN_WINDOW" 30000
  sleep 1
  shot 01-login-window
  step "login window: design caption of the login button" text_is "$CN_WINDOW" btn_login "登  陆"

  act "type the user name" settext "$CN_WINDOW" edt_user "demo"
  act "type a wrong password" settext "$CN_WINDOW" edt_pass "wrong"
  act "log in with the wrong password" click "$CN_WINDOW" btn_login
  step "wrong password: message box" box_says "$CN_TITLE" "用户名或密码错误"
  shot 02-wrong-password
  act "confirm the wrong-password box" answer "$CN_TITLE" ok
  step "wrong password: status line" text_is "$CN_WINDOW" Label3 "用户名或密码错误"

  act "type the right password" settext "$CN_WINDOW" edt_pass "demo123"
  act "remember the password" check "$CN_WINDOW" chkpass 1
  act "log in" click "$CN_WINDOW" btn_login
  step "main window shows the account" text_is "$CN_WINDOW" statuslabel "未连接" 20000
  step "main window: user label" text_has "$CN_WINDOW" userlabel "demo"
  sleep 2
  shot 03-main-window
  step "line tree lists the first area" rows_have "$CN_WINDOW" vt1 "上海电信01 | NA | 35% | 支持"
  step "line box holds the area's lines" text_is "$CN_WINDOW" IPAddrTxt "上海电信01"
  step "line label names the line" text_has "$CN_WINDOW" linelabel "当前节点：上海电信01"

  # The overseas area has loopback lines and a host name that never resolves.
  step "an area change lists that area" choose_area "$CN_WINDOW" 2 "香港01 | NA | 55% | 支持"
  step "the line box follows the area" text_is "$CN_WINDOW" IPAddrTxt "香港01"
  act "start the batch test" click "$CN_WINDOW" btn_speed
  step "batch test starts" text_is "$CN_WINDOW" btn_speed "暂停测速"
  step "batch test measures the loopback lines" rows_become "$CN_WINDOW" '^香港01 \| [0-9]+ \|'
  step "a line that never answers is marked" rows_become "$CN_WINDOW" '^新加坡01 \| 禁ping \|'
  shot 03b-batch-test
  act "choose another area during the test" select "$CN_WINDOW" AreaTxt2 1
  step "area change during the test is refused" box_says "$CN_TITLE" "请先关闭测速"
  shot 03c-batch-test-refusal
  act "confirm the refusal" answer "$CN_TITLE" ok
  step "the tree keeps the tested area" rows_have "$CN_WINDOW" vt1 "香港01"
  act "pause the batch test" click "$CN_WINDOW" btn_speed
  step "batch test pauses" text_is "$CN_WINDOW" btn_speed "批量测速"
  step "after the pause the area lists" choose_area "$CN_WINDOW" 1 "北京联通01"
  step "after the pause the old rows are gone" rows_lack "$CN_WINDOW" vt1 "香港01"

  act "open the speed-test window" click "$CN_WINDOW" cesu
  step "speed-test window opens" drive wait "速度测试" 10000
  step "speed-test window lists seven replies" list_lines_become "速度测试" TForm1_ListBox1 7
  shot 03d-speed-test
  act "close the speed-test window" close "速度测试"
  step "speed-test window closes" drive gone "速度测试" 10000

  # The simulated network connects a dial after about a second.
  act "connect" click "$CN_WINDOW" btn_conn
  step "the line connects" text_is "$CN_WINDOW" statuslabel "连接成功" 15000
  step "connected: the line label names the line" text_has "$CN_WINDOW" linelabel "北京联通01"
  shot 03e-connected
  act "disconnect" click "$CN_WINDOW" btn_disconn
  step "disconnected" text_is "$CN_WINDOW" statuslabel "连接已经断开"
  shot 03f-disconnected

  # The game chooser: opened from the game page, its hot games page is shown
  # by the page view (Wine has no HTML engine) as a list of links; a click on
  # the pick "英雄联盟 · 艾欧尼亚" (route list lol) fills the game labels, selects
  # the route list and closes the chooser after its message.
  act "open the game page" key "$CN_WINDOW" sPageControl1 right
  step "the game button offers a choice" text_is "$CN_WINDOW" addgame "选择游戏"
  act "open the game chooser" click "$CN_WINDOW" addgame
  step "the game chooser opens" drive wait "选择游戏" 10000
  step "the hot games page lists its picks" rows_have "选择游戏" PageView_list "英雄联盟 · 艾欧尼亚"
  step "the hot games page is the one shown" text_is "选择游戏" PageView_title "热门游戏"
  sleep 1
  shot 03g-game-chooser
  act "pick a game on the hot games page" select "选择游戏" PageView_list 2
  step "the pick is confirmed with the next steps" box_says "$CN_TITLE" \
    "请您选择好游戏后，再选择一条合适的线路，最后点击启动加速"
  shot 03h-game-pick-message
  act "confirm the pick" answer "$CN_TITLE" ok
  step "the game chooser closes after the pick" drive gone "选择游戏" 10000
  step "the game label names the picked game" text_is "$CN_WINDOW" gamenameinfo "英雄联盟"
  step "the area label names the pick's area" text_is "$CN_WINDOW" gameareainfo "华东电信"
  step "the server label names the pick's server" text_is "$CN_WINDOW" gameclassinfo "艾欧尼亚"
  step "the pick selects its route list" text_is "$CN_WINDOW" routetype "lol"
  step "the game button now offers a change" text_is "$CN_WINDOW" addgame "更换游戏"
  shot 03i-game-picked

  # Game-only with the picked route list: its range goes through the tunnel
  # (and those of the other lists do not), and the disconnect leaves the
  # simulated table as it was. The list's second entry, 198.18.11.0 under a
  # mask wider than its address, is refused by the table as Windows refuses it.
  act "connect the game only" click "$CN_WINDOW" btn_conn
  step "the game-only line connects" text_is "$CN_WINDOW" statuslabel "连接成功" 15000
  step "the picked game's range goes through the tunnel" log_has \
    "simnet:   198.18.10.0/255.255.255.0 via 10.8.0.2"
  step "no other game's ranges go through the tunnel" log_lacks \
    "198.18.1.0/255.255.255.0 via 10.8.0.2" "198.18.20.0/255.255.255.0 via 10.8.0.2" \
    "198.18.30.0/255.255.255.0 via 10.8.0.2"
  shot 03j-game-only-connected
  act "disconnect the game only" click "$CN_WINDOW" btn_disconn
  step "game only disconnected" text_is "$CN_WINDOW" statuslabel "连接已经断开"
  step "the table after the game-only connection is the table before it" tables_after_last_two_disconnects_match
  act "back to the general page" key "$CN_WINDOW" sPageControl1 left

  act "open the about box" menu "$CN_WINDOW" N1
  step "about box" box_says "关于" "Dezor v2.1"
  shot 04-about
  act "confirm the about box" answer "关于" ok

  act "open the registration dialog" menu "$CN_WINDOW" N11
  step "registration dialog opens" drive wait "帐户注册" 10000
  sleep 1
  shot 05-registration
  act "register with nothing filled in" click "帐户注册" TForm2_sButton1
  step "registration refuses an empty user name" box_says "$CN_TITLE" "用户名不能为空"
  act "confirm the empty-name refusal" answer "$CN_TITLE" ok
  act "type a user name with an underscore" settext "帐户注册" TForm2_UserID "new_user"
  act "register with the underscore" click "帐户注册" TForm2_sButton1
  step "registration refuses an underscore" box_says "$CN_TITLE" "用户名只能为字母和数字"
  act "confirm the underscore refusal" answer "$CN_TITLE" ok
  act "type a valid user name" settext "帐户注册" TForm2_UserID "newuser"
  act "type a short password" settext "帐户注册" TForm2_Upassword "12345 "
  act "register with the short password" click "帐户注册" TForm2_sButton1
  step "registration refuses a short password" box_says "$CN_TITLE" "密码至少6位"
  shot 06-registration-refusal
  act "confirm the short-password refusal" answer "$CN_TITLE" ok
  act "close the registration dialog" close "帐户注册"
  step "registration dialog closes" drive gone "帐户注册" 10000

  act "close the main window" close "$CN_WINDOW"
  step "exit ends the process with code 0" process_ended
  step "exit wrote the machine key" machine_value_is apptype "0"
}

english_session() {
  echo "== English: language switch at login, main window, exit"
  start_client
  step "login window appears again" drive wait "$CN_WINDOW" 30000
  step "login window remembers the user" text_is "$CN_WINDOW" edt_user "demo" 30000
  act "switch the language to English" select "$CN_WINDOW" lang 1
  step "login window in English" text_is "$EN_WINDOW" btn_login "Login"
  sleep 1
  shot 07-login-english
  act "log in with the remembered password" click "$EN_WINDOW" btn_login
  step "main window in English" text_is "$EN_WINDOW" statuslabel "Disconnected" 20000
  step "English button caption" text_is "$EN_WINDOW" btn_conn "Connect"
  sleep 2
  shot 08-main-english

  # A line whose credentials come from the server's connection check. The
  # simulated connection drops 2 s after it is up; the drop watcher finds it
  # at its first tick, 20 s after the connection came up, and redials.
  step "the remembered area is listed in English" rows_have "$EN_WINDOW" vt1 "Beijing Unicom 01"
  step "the first area is listed" choose_area "$EN_WINDOW" 0 "Shanghai Telecom 01"
  act "connect in English" click "$EN_WINDOW" btn_conn
  step "the line connects in English" text_is "$EN_WINDOW" statuslabel "Connected" 15000
  shot 08b-connected-english
  act "open the English about box" menu "$EN_WINDOW" N1
  step "English about box" box_says "About" "Dezor Network Game Client v2.1"
  act "confirm the English about box" answer "About" ok
  step "the drop is found and the line redialled" log_shows_in_order 40 \
    "connection: phase dialing -> connected (dialupstatus)" \
    "connection: autodialstatus: connection dropped" \
    "connection: phase connected -> disconnecting (autodialstatus)" \
    "connection: phase disconnecting -> dropped (autodialstatus)" \
    "connection: phase dropped -> preparing (btn_connClick)" \
    "connection: phase dialing -> connected (dialupstatus)"
  step "the redialled line is connected" text_is "$EN_WINDOW" statuslabel "Connected" 15000
  shot 08c-redialled-english
  act "disconnect in English" click "$EN_WINDOW" btn_disconn
  # The English status label of a user disconnect is spelt so by design.
  step "disconnected in English" text_is "$EN_WINDOW" statuslabel "Disconected"
  # The next session starts from the area this one leaves selected.
  step "the second area is listed again" choose_area "$EN_WINDOW" 1 "Beijing Unicom 01"

  act "exit from the menu" menu "$EN_WINDOW" N7
  step "exit from the menu ends the process" process_ended
  step "the diagnostics log records both sessions" log_has "app: Dezor 2.1 started on Windows " \
    "(64-bit Windows), simulated network" "network: PrepareRoutesBeforeDial: gateway " \
    "discovery: answered" "login: error" "login: accepted" "lists: line list: " \
    "batch: test started" "batch: test paused" "connection: btn_disconnClick" \
    "app: ended with exit code 0"
  step "the diagnostics log holds no password" log_lacks "demo123" "wrong" "Upassword" "viewstr" \
    "demoDz24" "vpn_demo"
}

# A connection with credentials the server issues: its traffic line ticks in
# the traffic label and the status bar, and its first status report reaches
# the reference server 218 s after the connection came up (the report's
# interval is the product's; the steps wait for it). Then the one-key IP
# change on the hot key F9 (a WM_HOTKEY posted to the main window under the
# hot key's atom, as the system posts a press): the next line of the tree
# with the change's status texts, and a second press inside the lockout that
# is refused.
connected_phase_session() {
  echo "== Connected phase: traffic, the status report, the one-key IP change on its hot key"
  start_client
  step "login window appears for the connected phase" drive wait "$CN_WINDOW" 30000
  step "the login window remembers the user" text_is "$CN_WINDOW" edt_user "demo" 30000
  act "log in for the connected phase" click "$CN_WINDOW" btn_login
  step "main window shows for the connected phase" text_is "$CN_WINDOW" statuslabel "未连接" 20000
  step "the hot key F9 is registered" log_shows_in_order 10 "ipchange: hot key F9 registered"
  step "the remembered area is listed" rows_have "$CN_WINDOW" vt1 "北京联通01"
  step "the first area is listed" choose_area "$CN_WINDOW" 0 "上海电信01 | NA | 35% | 支持"
  step "the line box holds the area's first line" text_is "$CN_WINDOW" IPAddrTxt "上海电信01"
  # The one-key change goes on from the tree's focused row; a listing leaves none.
  act "move to the first row of the line tree" key "$CN_WINDOW" vt1 down
  step "the server's request log is marked" mark_server_requests
  act "connect a line whose credentials the server issues" click "$CN_WINDOW" btn_conn
  step "the issued line connects" text_is "$CN_WINDOW" statuslabel "连接成功" 15000
  step "the traffic line shows" traffic_shows "$CN_WINDOW"
  shot 10a-traffic
  step "the traffic line ticks on" traffic_ticks "$CN_WINDOW"
  shot 10b-traffic-ticking
  step "the status bar's traffic panel holds the traffic line" traffic_panel_matches "$CN_WINDOW"
  step "the status report reaches the reference server" status_report_reaches_server 240
  step "the client logged the report" log_has "connection: statuscheck: report sent"
  step "still connected after the report" text_is "$CN_WINDOW" statuslabel "连接成功"
  shot 10c-status-report-sent

  act "press the hot key" hotkey "$CN_WINDOW" F9
  step "the change starts" status_passes_through "$CN_WINDOW" "正在准备连接下一条线路" 5000
  shot 10d-one-key-change
  step "the next line connects" text_is "$CN_WINDOW" statuslabel "连接成功" 20000
  step "the line box holds the next line" text_is "$CN_WINDOW" IPAddrTxt "上海电信02"
  step "the line label names the next line" text_has "$CN_WINDOW" linelabel "上海电信02"
  shot 10e-next-line
  act "press the hot key again at once" hotkey "$CN_WINDOW" F9
  step "a second change so soon is refused" box_says "$CN_TITLE" "你更换IP太频繁了，别累坏了，请稍等一下即可"
  local refused_at=$SECONDS
  shot 10f-too-frequent
  act "confirm the refusal" answer "$CN_TITLE" ok
  step "the refused press changed nothing" text_is "$CN_WINDOW" IPAddrTxt "上海电信02"
  step "still connected after the refusal" text_is "$CN_WINDOW" statuslabel "连接成功"
  step "the change is logged" log_shows_in_order 10 "ipchange: onechangeline: one-key change" \
    "connection: btn_disconn2Click" "connection: btn_conn2Click" \
    "ipchange: onechangeline: refused: the last change was too recent"

  act "disconnect after the change" click "$CN_WINDOW" btn_disconn
  step "disconnected after the change" text_is "$CN_WINDOW" statuslabel "连接已经断开"

  # The advanced settings, opened from the main menu while disconnected: the
  # automatic change and the redial together are refused, then the hot key
  # moves to F8, and the next press of F8 changes the line.
  act "open the advanced settings" menu "$CN_WINDOW" N15
  step "the settings window opens" drive wait "$CN_SETTINGS" 10000
  step "the settings window shows the stored hot key" text_is "$CN_SETTINGS" TForm7_shortcutname "F9"
  sleep 1
  shot 11a-settings
  act "switch on the automatic IP change" check "$CN_SETTINGS" TForm7_aclcheck 1
  act "switch on the redial" check "$CN_SETTINGS" TForm7_redialcheck 1
  act "confirm both automatic options" click "$CN_SETTINGS" TForm7_sButton1
  step "both automatic options are refused" box_says "$CN_TITLE" "自动换IP和自动重拨不能同时启用"
  shot 11b-settings-refusal
  act "confirm the settings refusal" answer "$CN_TITLE" ok
  step "the settings window stays open" drive wait "$CN_SETTINGS" 5000
  act "switch the redial off again" check "$CN_SETTINGS" TForm7_redialcheck 0
  act "switch the automatic IP change off again" check "$CN_SETTINGS" TForm7_aclcheck 0
  act "choose the hot key F8" select "$CN_SETTINGS" TForm7_shortcutname 2
  act "confirm the settings" click "$CN_SETTINGS" TForm7_sButton1
  step "the settings window closes" drive gone "$CN_SETTINGS" 10000
  step "the hot key F8 replaces F9" log_shows_in_order 10 "ipchange: hot key released" \
    "ipchange: hot key F8 registered"
  act "connect again with the new hot key" click "$CN_WINDOW" btn_conn
  step "connected again" text_is "$CN_WINDOW" statuslabel "连接成功" 15000
  # The lockout of the first change ends at most 27 s after it.
  local lockout_left=$((30 - (SECONDS - refused_at)))
  [ "$lockout_left" -le 0 ] || sleep "$lockout_left"
  act "press the new hot key" hotkey "$CN_WINDOW" F8
  step "the change starts on the new key" status_passes_through "$CN_WINDOW" "正在准备连接下一条线路" 5000
  step "the line after it connects" text_is "$CN_WINDOW" statuslabel "连接成功" 20000
  step "the line box holds the line after it" text_is "$CN_WINDOW" IPAddrTxt "杭州电信01"
  shot 11c-changed-on-the-new-key
  act "disconnect after the second change" click "$CN_WINDOW" btn_disconn
  step "disconnected after the second change" text_is "$CN_WINDOW" statuslabel "连接已经断开"
  # The next session starts from the area this one leaves selected.
  # The lockout's wait may still be running: its pump renders the window
  # between the driver's choice and its notification, so a choice it
  # overtook is made again.
  step "the second area is listed again for the next session" choose_area "$CN_WINDOW" 1 "北京联通01"
  act "close the main window after the connected phase" close "$CN_WINDOW"
  step "the connected phase's exit ends the process" process_ended
}

# Exit while the batch test has probes in flight, one of them in a name lookup
# that would go on for 30 s: the process must still be gone within the usual
# wait, with exit code 0.
exit_during_batch_test_session() {
  echo "== Exit during a batch test while a name lookup hangs"
  local problem
  problem=$(resolver_isolation_problem)
  if [ -n "$problem" ]; then
    not_run "exit during a batch test while a name lookup hangs" "$problem"
    return
  fi
  step "a name server that never answers listens" start_silent_name_server
  start_client_with_silent_resolver
  step "login window appears with the silent resolver" drive wait "$EN_WINDOW" 30000
  act "log in with the remembered password" click "$EN_WINDOW" btn_login
  step "main window shows" text_is "$EN_WINDOW" statuslabel "Disconnected" 20000
  # The lists load after the window shows; a choice made before they arrive
  # would be replaced by the remembered area.
  step "the remembered area is listed" rows_have "$EN_WINDOW" vt1 "Beijing Unicom 01"
  step "the overseas lines are listed" choose_area "$EN_WINDOW" 2 "Singapore 01 | NA |"
  act "start the batch test" click "$EN_WINDOW" btn_speed
  step "batch test measures the loopback lines" rows_become "$EN_WINDOW" '^Hong Kong 01 \| [0-9]+ \|'
  # Without the silent server this line is marked at once (see above).
  step "the name lookup of Singapore 01 hangs" row_stays "$EN_WINDOW" 3 '^Singapore 01 \| NA \|'
  shot 09-exit-during-batch-test
  act "exit from the menu during the test" menu "$EN_WINDOW" N7
  step "exit during the test ends the process at once with code 0" process_ended
  stop_silent_name_server
}

# The measured network: the client, its wineserver and a second reference
# server run in a network namespace in which the ICMP responder answers three
# lines with set delays (tools/icmp-responder/with-icmp-namespace.sh). Wine's
# echoes are sent by the wineserver's device process, so the whole Wine side
# moves into the namespace for this phase, and back out after it. The batch
# test measures the three lines, "connect fastest" connects the nearest, and
# the connection's health panel shows that line's delay as the batch test
# shows it (0.9 of the round trip, in whole milliseconds).
MEASURED_DELAYS=(90 40 60)     # 10.201.0.11, .12 and .13, in ms
MEASURED_FASTEST=测速02
MEASURED_NAMESPACE=
MEASURED_HOLDER_PID=
MEASURED_SERVER_PID=
HEALTH_PATTERN='^延迟 ([0-9]+)ms 抖动 ([0-9]+)ms 丢包 ([0-9]+)%$'

# Why the measured network cannot be made here; nothing when it can.
measured_network_problem() {
  [ -x "${DEZOR_ICMP_RESPONDER:-}" ] || { echo "no ICMP responder (DEZOR_ICMP_RESPONDER)"; return; }
  [ -x "${DEZOR_REFSERVER_EXE:-}" ] || { echo "no reference server program (DEZOR_REFSERVER_EXE)"; return; }
  command -v ip >/dev/null || echo "the ip tool (iproute2) is missing"
}

# Starts the namespace and its responder; sets MEASURED_NAMESPACE. Exits 77
# where no namespace can be made (as the namespace script does).
start_measured_namespace() {
  local script i
  script="$(dirname "${BASH_SOURCE[0]}")/../../tools/icmp-responder/with-icmp-namespace.sh"
  "$script" "$DEZOR_ICMP_RESPONDER" --delay "10.201.0.11=${MEASURED_DELAYS[0]}" \
    --delay "10.201.0.12=${MEASURED_DELAYS[1]}" --delay "10.201.0.13=${MEASURED_DELAYS[2]}" -- \
    sh -c 'echo "$DEZOR_ICMP_NAMESPACE" >"$1.part" && mv "$1.part" "$1"
           while [ ! -e "$2" ]; do sleep 0.2; done' sh \
    "$WORK_DIR/namespace" "$WORK_DIR/namespace.stop" >"$WORK_DIR/namespace.log" 2>&1 3>&- &
  MEASURED_HOLDER_PID=$!
  for i in $(seq 200); do
    if [ -s "$WORK_DIR/namespace" ]; then
      MEASURED_NAMESPACE=$(cat "$WORK_DIR/namespace")
      return 0
    fi
    kill -0 "$MEASURED_HOLDER_PID" 2>/dev/null || break
    sleep 0.1
  done
  wait "$MEASURED_HOLDER_PID"
  local rc=$?
  MEASURED_HOLDER_PID=
  cat "$WORK_DIR/namespace.log"
  return "$rc"
}

# The wineserver and the device process that sends Wine's echoes start in the
# namespace; nothing of them holds the walkthrough's output open.
move_wine_into_namespace() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  ip netns exec "$MEASURED_NAMESPACE" wineserver -p >/dev/null 2>&1 3>&-
  ip netns exec "$MEASURED_NAMESPACE" "$WINE64" cmd /c exit >/dev/null 2>&1 3>&-
}

# The reference server of the measured network: the demo data with one area of
# three lines at the responder's addresses, dialled with the account's own
# credentials.
start_measured_server() {
  local data="$WORK_DIR/measured-data" i
  cp -r "$(dirname "${BASH_SOURCE[0]}")/../../tools/refserver/data" "$data"
  cat >"$data/lines.ini" <<'LINES'
[测速线路 | Measured lines | 測速線路]
测速01 | Measured 01 | 測速01 = 10.201.0.11, 30%, 0, 1
测速02 | Measured 02 | 測速02 = 10.201.0.12, 30%, 0, 1
测速03 | Measured 03 | 測速03 = 10.201.0.13, 30%, 0, 1
LINES
  ip netns exec "$MEASURED_NAMESPACE" "$DEZOR_REFSERVER_EXE" --port-base 0 \
    --ports-file "$WORK_DIR/measured.ports" --data "$data" >"$WORK_DIR/measured-server.log" 2>&1 3>&- &
  MEASURED_SERVER_PID=$!
  for i in $(seq 100); do
    [ -s "$WORK_DIR/measured.ports" ] && break
    sleep 0.1
  done
  [ -s "$WORK_DIR/measured.ports" ] ||
    { echo "the reference server did not start: $(cat "$WORK_DIR/measured-server.log")"; return 1; }
  local primary fallback
  primary=$(sed -n 's/^primary=//p' "$WORK_DIR/measured.ports")
  fallback=$(sed -n 's/^fallback=//p' "$WORK_DIR/measured.ports")
  reg delete "$USER_KEY" /f
  prepare_registry_ports "$primary" "$fallback"
  reg add "$USER_KEY" /v taskmincheck /t REG_DWORD /d 0 /f
}

# Everything back as the walkthrough found it: the client and the server
# stopped, the wineserver outside the namespace again, the namespace removed.
leave_measured_network() {
  [ -n "$MEASURED_HOLDER_PID$MEASURED_SERVER_PID" ] || return 0
  stop_client
  [ -n "$MEASURED_SERVER_PID" ] && kill "$MEASURED_SERVER_PID" 2>/dev/null
  MEASURED_SERVER_PID=
  if [ -n "$MEASURED_NAMESPACE" ]; then
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
    wineserver -p >/dev/null 2>&1 3>&-
    "$WINE64" cmd /c exit >/dev/null 2>&1 3>&-
    MEASURED_NAMESPACE=
  fi
  if [ -n "$MEASURED_HOLDER_PID" ]; then
    touch "$WORK_DIR/namespace.stop"
    wait "$MEASURED_HOLDER_PID" 2>/dev/null
    MEASURED_HOLDER_PID=
  fi
  prepare_registry_ports "$PRIMARY_PORT" "$FALLBACK_PORT"
}

start_client_in_namespace() {
  ip netns exec "$MEASURED_NAMESPACE" "$WINE64" "$DEZOR_EXE" >/dev/null 2>&1 3>&- &
  APP_PID=$!
}

# While the batch test goes on measuring, each line shows the delay the
# responder was set to, as the batch test shows it: 0.9 of the round trip. A
# machine busy with other work may make any one round trip late, so a line
# passes once it showed a value close to its delay; a value below the set
# delay fails at once, as no reply comes back early.
measured_rows_match() {
  control_id vt1
  local i name shown delay end=$((SECONDS + 30)) matched=(0 0 0)
  while :; do
    read_rows "$1" "$CONTROL_ID" || return 1
    for i in 0 1 2; do
      name="测速0$((i + 1))"
      delay=${MEASURED_DELAYS[$i]}
      shown=$(sed -n "s/^$name | \([0-9]*\) |.*/\1/p" <<<"$ROWS")
      [ -n "$shown" ] || { echo "no delay for $name: $ROWS"; return 1; }
      [ "$shown" -ge $((delay * 9 / 10)) ] || { echo "$name: $shown ms shown for $delay ms"; return 1; }
      delay_shown_matches "$shown" "$delay" && matched[$i]=1
    done
    [ "${matched[*]}" = "1 1 1" ] && return 0
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  echo "not every line came close to its set delay within 30 s: ${matched[*]}: $ROWS"
  return 1
}
delay_shown_matches() {
  [ "$1" -ge $(($2 * 9 / 10)) ] && [ "$1" -le $((($2 + 5) * 9 / 10)) ]
}

# Within 20 s, the health panel shows the connected line's delay, no jitter to
# speak of and no loss.
health_panel_matches() {
  local text= end=$((SECONDS + 20))
  control_id healthlabel
  while :; do
    text=$(drive text "$1" "$CONTROL_ID") || text=
    if [[ "$text" =~ $HEALTH_PATTERN ]]; then
      local shown=${BASH_REMATCH[1]} jitter=${BASH_REMATCH[2]} loss=${BASH_REMATCH[3]}
      if delay_shown_matches "$shown" "$2" && [ "$jitter" -le 5 ] && [ "$loss" -eq 0 ]; then
        echo "$text"
        return 0
      fi
    fi
    [ "$SECONDS" -lt "$end" ] || break
    sleep 0.5
  done
  echo "the health panel shows \"$text\" for a line set to $2 ms"
  return 1
}

measured_network_session() {
  echo "== Measured network: batch test, connect fastest, the connection's health"
  local problem rc
  problem=$(measured_network_problem)
  if [ -n "$problem" ]; then
    not_run "the measured network" "$problem"
    return
  fi
  start_measured_namespace >"$STEP_OUTPUT" 2>&1
  rc=$?
  if [ "$rc" -eq 77 ]; then
    not_run "the measured network" "$(tail -1 "$STEP_OUTPUT")"
    return
  fi
  [ "$rc" -eq 0 ] || { CURRENT_STEP="the measured network's namespace"; stop_walkthrough "$(cat "$STEP_OUTPUT")"; }
  move_wine_into_namespace
  step "the measured network's reference server starts" start_measured_server
  start_client_in_namespace
  step "login window appears in the measured network" drive wait "$CN_WINDOW" 30000
  act "type the user name in the measured network" settext "$CN_WINDOW" edt_user "demo"
  act "type the password in the measured network" settext "$CN_WINDOW" edt_pass "demo123"
  act "log in to the measured network" click "$CN_WINDOW" btn_login
  step "main window shows the measured lines" text_is "$CN_WINDOW" statuslabel "未连接" 20000
  step "the measured lines are listed" rows_have "$CN_WINDOW" vt1 "测速03 | NA |"
  act "start the batch test of the measured lines" click "$CN_WINDOW" btn_speed
  step "the batch test measures the last line" rows_become "$CN_WINDOW" '^测速03 \| [0-9]+ \|'
  step "the batch test measures every line" rows_become "$CN_WINDOW" '^测速01 \| [0-9]+ \|'
  step "each line shows the delay the responder was set to" measured_rows_match "$CN_WINDOW"
  shot 12a-measured-lines
  local button
  control_id btn_speed
  button=$(drive text "$CN_WINDOW" "$CONTROL_ID")
  [ "$button" != "暂停测速" ] || act "pause the batch test" click "$CN_WINDOW" btn_speed
  act "connect the fastest line" menu "$CN_WINDOW" fastestline
  step "the fastest line connects" text_is "$CN_WINDOW" statuslabel "连接成功" 15000
  step "the line box holds the fastest line" text_is "$CN_WINDOW" IPAddrTxt "$MEASURED_FASTEST"
  step "the line label names the fastest line" text_has "$CN_WINDOW" linelabel "$MEASURED_FASTEST"
  step "the health panel shows the line's delay" health_panel_matches "$CN_WINDOW" "${MEASURED_DELAYS[1]}"
  shot 12b-connection-health
  act "open the connection quality window" menu "$CN_WINDOW" quality
  step "the connection quality window opens" drive wait "连接质量" 10000
  # A few more echoes on the graph.
  sleep 6
  shot 12c-connection-quality
  act "close the connection quality window" close "连接质量"
  step "the connection quality window closes" drive gone "连接质量" 10000
  act "disconnect the fastest line" click "$CN_WINDOW" btn_disconn
  step "the fastest line is disconnected" text_is "$CN_WINDOW" statuslabel "连接已经断开"
  step "the health checks stop with the connection" log_shows_in_order 10 \
    "health: probing 10.201.0.12 every 2 s" "connection: btn_disconnClick" "health: stopped: "
  act "close the main window in the measured network" close "$CN_WINDOW"
  step "the measured network's client ends" process_ended
}

write_report() {
  [ -n "${RESULTS_XML:-}" ] || return 0
  mkdir -p "$(dirname "$RESULTS_XML")"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuites tests=\"$STEPS\" failures=\"$FAILED\" errors=\"0\" skipped=\"$NOT_RUN\" name=\"dezor_e2e\">"
    echo "<testsuite name=\"Walkthrough\" tests=\"$STEPS\" failures=\"$FAILED\" skipped=\"$NOT_RUN\">"
    local f
    for f in "${FAILURES[@]}"; do
      f=$(xml_escaped "$f")
      echo "<testcase name=\"step\"><failure message=\"$f\"/></testcase>"
    done
    for f in "${SKIPPED[@]}"; do
      f=$(xml_escaped "$f")
      echo "<testcase name=\"step\" status=\"notrun\" result=\"skipped\"><skipped message=\"$f\"/></testcase>"
    done
    echo '</testsuite></testsuites>'
  } >"$RESULTS_XML"
}

xml_escaped() {
  printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'
}

trap 'stop_client; stop_silent_name_server; leave_measured_network; rm -rf "$WORK_DIR"' EXIT
prepare_registry
[ -n "${WALKTHROUGH_PREPARE_ONLY:-}" ] && exit 0
# WALKTHROUGH_ONLY=measured runs only the last phase (while working on it).
if [ "${WALKTHROUGH_ONLY:-}" = measured ]; then
  measured_network_session
  leave_measured_network
  write_report
  echo "walkthrough (measured network only): $STEPS steps, $FAILED failed, $NOT_RUN not run"
  [ "$FAILED" -eq 0 ] && [ "$NOT_RUN" -eq 0 ]
  exit
fi
chinese_session
stop_client
# The hot key F9 switched on in the settings, without clearing the browser's cache.
reg add "$USER_KEY" /v shortcutkeycheck /t REG_DWORD /d 1 /f
reg add "$USER_KEY" /v shortcutname /d F9 /f
reg add "$USER_KEY" /v shortcutdelcheck /t REG_DWORD /d 0 /f
connected_phase_session
for value in shortcutkeycheck shortcutname shortcutdelcheck; do reg delete "$USER_KEY" /v "$value" /f; done
stop_client
# The English session shows a drop and its redial.
reg add "$SERVICE_KEY" /reg:32 /v simulateddropseconds /t REG_DWORD /d 2 /f
reg add "$USER_KEY" /v redialcheck /t REG_DWORD /d 1 /f
reg add "$USER_KEY" /v redialtime /d 30 /f
english_session
reg delete "$SERVICE_KEY" /reg:32 /v simulateddropseconds /f
stop_client
exit_during_batch_test_session
stop_client
measured_network_session
leave_measured_network
write_report
summary="walkthrough: $STEPS steps, $FAILED failed"
[ "$NOT_RUN" -eq 0 ] || summary+=", $NOT_RUN not run"
echo "$summary; screenshots in $OUT_DIR"
[ "$FAILED" -eq 0 ]
