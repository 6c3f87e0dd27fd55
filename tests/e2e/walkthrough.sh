#!/usr/bin/env bash
# Drives the real dezor.exe under Wine against a running reference control
# server: the login window, a refused and an accepted login, the main window,
# the about box, the registration dialog's refusals, a clean exit that wrote
# the machine key, then the same client in English, and the diagnostics log
# both runs wrote. Every step is checked and photographed.
#
# Environment:
#   WINE64, WINEPREFIX, DISPLAY     the prepared prefix and display
#   DEZOR_EXE, UIDRIVER_EXE         the programs (Windows builds)
#   DEZOR_REFSERVER_PORTS           "primary,fallback" of the running server
#   OUT_DIR                         where the screenshots go
#   RESULTS_XML                     optional: a JUnit report of the steps
#   CONTROL_IDS                     src/win32ui/res/ControlIds.h
#   WALKTHROUGH_PREPARE_ONLY        set: only point the client at the server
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

STEPS=0
FAILED=0
STEP_OUTPUT=$(mktemp)
FAILURES=()
APP_PID=

id_of() {
  local id
  id=$(sed -n "s/^#define \(IDC\|IDM\)_$1 \([0-9]*\).*/\2/p" "$CONTROL_IDS")
  [ -n "$id" ] || { echo "walkthrough: no id for $1" >&2; exit 2; }
  echo "$id"
}

drive() { "$WINE64" "$UIDRIVER_EXE" "$@" 2>&1; }
reg() { "$WINE64" reg "$@" >/dev/null 2>&1; }
shot() { import -window root "$OUT_DIR/$1.png" 2>/dev/null || true; }

# One checked step: a name and a command that must succeed.
step() {
  local name=$1 output
  shift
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

# The text of a control must become `expected` (a time-out fails the step).
# Windows come and go (the login window closes before the main window shows),
# so wait for the window first.
text_is() {
  drive wait "$1" "${4:-10000}" >/dev/null && drive waittext "$1" "$(id_of "$2")" "$3" "${4:-10000}"
}
# The text of a control must contain `part`.
text_has() {
  local text
  text=$(drive text "$1" "$(id_of "$2")") || { echo "$text"; return 1; }
  [[ "$text" == *"$3"* ]] || { echo "\"$text\" lacks \"$3\""; return 1; }
}
# The rows of a report list must contain `part`.
rows_have() {
  local rows
  rows=$(drive rows "$1" "$(id_of "$2")") || { echo "$rows"; return 1; }
  [[ "$rows" == *"$3"* ]] || { echo "rows lack \"$3\": $rows"; return 1; }
}
rows_lack() {
  local rows
  rows=$(drive rows "$1" "$(id_of "$2")") || { echo "$rows"; return 1; }
  [[ "$rows" != *"$3"* ]] || { echo "rows show \"$3\": $rows"; return 1; }
}
# Within 15 s, a list box holds `count` lines.
list_lines_become() {
  local i lines
  for i in $(seq 75); do
    lines=$(drive rows "$1" "$(id_of "$2")") || { echo "$lines"; return 1; }
    [ "$(grep -c . <<<"$lines")" -eq "$3" ] && return 0
    sleep 0.2
  done
  echo "the list shows: $lines"
  return 1
}
# Within 15 s, some row of the line tree matches the extended regular expression.
rows_become() {
  local i rows
  for i in $(seq 75); do
    rows=$(drive rows "$1" "$(id_of vt1)") || { echo "$rows"; return 1; }
    grep -Eq "$2" <<<"$rows" && return 0
    sleep 0.2
  done
  echo "no row matches $2: $rows"
  return 1
}
box_says() {
  local text
  text=$(drive msgbox "$1") || { echo "$text"; return 1; }
  [[ "$text" == *"$2"* ]] || { echo "box says \"$text\", not \"$2\""; return 1; }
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

# The client talks to the reference server, on a simulated network, and starts
# as on a first run: no remembered login, no language, no saved selection.
prepare_registry() {
  reg delete "$USER_KEY" /f
  reg delete "$MACHINE_KEY" /reg:32 /f
  reg add "$SERVICE_KEY" /reg:32 /v primarydiscoveryport /d "$PRIMARY_PORT" /f
  reg add "$SERVICE_KEY" /reg:32 /v fallbackdiscoveryport /d "$FALLBACK_PORT" /f
  reg add "$SERVICE_KEY" /reg:32 /v bannerport /d "$PRIMARY_PORT" /f
  reg add "$SERVICE_KEY" /reg:32 /v accountformport /d "$PRIMARY_PORT" /f
  reg add "$SERVICE_KEY" /reg:32 /v simulatednetwork /t REG_DWORD /d 1 /f
  local old_log
  old_log=$(log_file)
  [ -n "$old_log" ] && rm -f "$old_log" "${old_log%dezor.log}dezor.old.log"
}

chinese_session() {
  echo "== Chinese: login, main window, about box, registration, exit"
  start_client
  step "login window appears" drive wait "$CN_WINDOW" 30000
  sleep 1
  shot 01-login-window
  step "login window: design caption of the login button" text_is "$CN_WINDOW" btn_login "登  陆"

  drive settext "$CN_WINDOW" "$(id_of edt_user)" "demo" >/dev/null
  drive settext "$CN_WINDOW" "$(id_of edt_pass)" "wrong" >/dev/null
  drive click "$CN_WINDOW" "$(id_of btn_login)" >/dev/null
  step "wrong password: message box" box_says "$CN_TITLE" "用户名或密码错误"
  shot 02-wrong-password
  drive answer "$CN_TITLE" ok >/dev/null
  step "wrong password: status line" text_is "$CN_WINDOW" Label3 "用户名或密码错误"

  drive settext "$CN_WINDOW" "$(id_of edt_pass)" "demo123" >/dev/null
  drive check "$CN_WINDOW" "$(id_of chkpass)" 1 >/dev/null
  drive click "$CN_WINDOW" "$(id_of btn_login)" >/dev/null
  step "main window shows the account" text_is "$CN_WINDOW" statuslabel "未连接" 20000
  step "main window: user label" text_has "$CN_WINDOW" userlabel "demo"
  sleep 2
  shot 03-main-window
  step "line tree lists the first area" rows_have "$CN_WINDOW" vt1 "上海电信01 | NA | 35% | 支持"
  step "line box holds the area's lines" text_is "$CN_WINDOW" IPAddrTxt "上海电信01"
  step "line label names the line" text_has "$CN_WINDOW" linelabel "当前节点：上海电信01"

  # The overseas area has loopback lines and a host name that never resolves.
  drive select "$CN_WINDOW" "$(id_of AreaTxt2)" 2 >/dev/null
  step "an area change lists that area" rows_have "$CN_WINDOW" vt1 "香港01 | NA | 55% | 支持"
  step "the line box follows the area" text_is "$CN_WINDOW" IPAddrTxt "香港01"
  drive click "$CN_WINDOW" "$(id_of btn_speed)" >/dev/null
  step "batch test starts" text_is "$CN_WINDOW" btn_speed "暂停测速"
  step "batch test measures the loopback lines" rows_become "$CN_WINDOW" '^香港01 \| [0-9]+ \|'
  step "a line that never answers is marked" rows_become "$CN_WINDOW" '^新加坡01 \| 禁ping \|'
  shot 03b-batch-test
  drive select "$CN_WINDOW" "$(id_of AreaTxt2)" 1 >/dev/null
  step "area change during the test is refused" box_says "$CN_TITLE" "请先关闭测速"
  shot 03c-batch-test-refusal
  drive answer "$CN_TITLE" ok >/dev/null
  step "the tree keeps the tested area" rows_have "$CN_WINDOW" vt1 "香港01"
  drive click "$CN_WINDOW" "$(id_of btn_speed)" >/dev/null
  step "batch test pauses" text_is "$CN_WINDOW" btn_speed "批量测速"
  drive select "$CN_WINDOW" "$(id_of AreaTxt2)" 1 >/dev/null
  step "after the pause the area lists" rows_have "$CN_WINDOW" vt1 "北京联通01"
  step "after the pause the old rows are gone" rows_lack "$CN_WINDOW" vt1 "香港01"

  drive click "$CN_WINDOW" "$(id_of cesu)" >/dev/null
  step "speed-test window opens" drive wait "速度测试" 10000
  step "speed-test window lists seven replies" list_lines_become "速度测试" TForm1_ListBox1 7
  shot 03d-speed-test
  drive close "速度测试" >/dev/null

  drive menu "$CN_WINDOW" "$(id_of N1)" >/dev/null
  step "about box" box_says "关于" "Dezor v2.1"
  shot 04-about
  drive answer "关于" ok >/dev/null

  drive menu "$CN_WINDOW" "$(id_of N11)" >/dev/null
  step "registration dialog opens" drive wait "帐户注册" 10000
  sleep 1
  shot 05-registration
  drive click "帐户注册" "$(id_of TForm2_sButton1)" >/dev/null
  step "registration refuses an empty user name" box_says "$CN_TITLE" "用户名不能为空"
  drive answer "$CN_TITLE" ok >/dev/null
  drive settext "帐户注册" "$(id_of TForm2_UserID)" "new_user" >/dev/null
  drive click "帐户注册" "$(id_of TForm2_sButton1)" >/dev/null
  step "registration refuses an underscore" box_says "$CN_TITLE" "用户名只能为字母和数字"
  drive answer "$CN_TITLE" ok >/dev/null
  drive settext "帐户注册" "$(id_of TForm2_UserID)" "newuser" >/dev/null
  drive settext "帐户注册" "$(id_of TForm2_Upassword)" "12345 " >/dev/null
  drive click "帐户注册" "$(id_of TForm2_sButton1)" >/dev/null
  step "registration refuses a short password" box_says "$CN_TITLE" "密码至少6位"
  shot 06-registration-refusal
  drive answer "$CN_TITLE" ok >/dev/null
  drive close "帐户注册" >/dev/null
  step "registration dialog closes" drive gone "帐户注册" 10000

  drive close "$CN_WINDOW" >/dev/null
  step "exit ends the process with code 0" process_ended
  step "exit wrote the machine key" machine_value_is apptype "0"
}

english_session() {
  echo "== English: language switch at login, main window, exit"
  start_client
  step "login window appears again" drive wait "$CN_WINDOW" 30000
  step "login window remembers the user" text_is "$CN_WINDOW" edt_user "demo" 30000
  drive select "$CN_WINDOW" "$(id_of lang)" 1 >/dev/null
  step "login window in English" text_is "$EN_WINDOW" btn_login "Login"
  sleep 1
  shot 07-login-english
  drive click "$EN_WINDOW" "$(id_of btn_login)" >/dev/null
  step "main window in English" text_is "$EN_WINDOW" statuslabel "Disconnected" 20000
  step "English button caption" text_is "$EN_WINDOW" btn_conn "Connect"
  sleep 2
  shot 08-main-english
  drive menu "$EN_WINDOW" "$(id_of N1)" >/dev/null
  step "English about box" box_says "About" "Dezor Network Game Client v2.1"
  drive answer "About" ok >/dev/null
  drive menu "$EN_WINDOW" "$(id_of N7)" >/dev/null
  step "exit from the menu ends the process" process_ended
  step "the diagnostics log records both sessions" log_has "app: started (simulated network)" \
    "discovery: answered" "login: error" "login: accepted" "lists: line list: " \
    "batch: test started" "batch: test paused" "app: ended with exit code 0"
  step "the diagnostics log holds no password" log_lacks "demo123" "wrong" "Upassword" "viewstr"
}

write_report() {
  [ -n "${RESULTS_XML:-}" ] || return 0
  mkdir -p "$(dirname "$RESULTS_XML")"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<testsuites tests=\"$STEPS\" failures=\"$FAILED\" errors=\"0\" name=\"dezor_e2e\">"
    echo "<testsuite name=\"Walkthrough\" tests=\"$STEPS\" failures=\"$FAILED\">"
    local f
    for f in "${FAILURES[@]}"; do
      f=$(printf '%s' "$f" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g')
      echo "<testcase name=\"step\"><failure message=\"$f\"/></testcase>"
    done
    echo '</testsuite></testsuites>'
  } >"$RESULTS_XML"
}

trap 'stop_client; rm -f "$STEP_OUTPUT"' EXIT
prepare_registry
[ -n "${WALKTHROUGH_PREPARE_ONLY:-}" ] && exit 0
chinese_session
stop_client
english_session
stop_client
write_report
echo "walkthrough: $STEPS steps, $FAILED failed; screenshots in $OUT_DIR"
[ "$FAILED" -eq 0 ]
