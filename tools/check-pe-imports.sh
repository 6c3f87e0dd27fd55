#!/usr/bin/env bash
# Checks that a Windows executable has the expected PE format and imports only
# DLLs that every Windows installation has (the program ships as one file).
# Usage: check-pe-imports.sh <exe> <PE32|PE32+> <report.xml>
set -uo pipefail
exe=$1 format=$2 report=$3
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|uuid|ws2_32|winhttp|wininet|iphlpapi|rasapi32|crypt32|msvcrt|imm32|version|uxtheme|dwmapi|winmm|netapi32|secur32|userenv|dnsapi|bcrypt|psapi|wtsapi32|setupapi)\.dll$'
problems=()
kind=$(file -b "$exe")
case "$format" in
  PE32) [[ $kind == "PE32 executable"* ]] || problems+=("format is '$kind', expected PE32") ;;
  PE32+) [[ $kind == "PE32+ executable"* ]] || problems+=("format is '$kind', expected PE32+") ;;
esac
while read -r dll; do
  lower=$(printf '%s' "$dll" | tr 'A-Z' 'a-z')
  [[ $lower =~ $allowed ]] || problems+=("imports $dll")
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
failures=0
message=""
if [ ${#problems[@]} -gt 0 ]; then
  failures=1
  message=$(printf '%s; ' "${problems[@]}")
  echo "$exe: $message" >&2
fi
name=$(basename "$exe")
{
  echo "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
  echo "<testsuites tests=\"1\" failures=\"$failures\" errors=\"0\" name=\"PeImports\">"
  echo "  <testsuite name=\"PeImports\" tests=\"1\" failures=\"$failures\" errors=\"0\">"
  echo "    <testcase name=\"$name\">"
  [ $failures -eq 1 ] && echo "      <failure message=\"${message//\"/}\"/>"
  echo "    </testcase>"
  echo "  </testsuite>"
  echo "</testsuites>"
} >"$report"
exit $failures
