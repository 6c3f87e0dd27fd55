#pragma once
// What a process holds, as Windows counts it: its handles, its threads and
// its memory. The soak run compares these at its start and its end.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dezor::uidriver {

struct ProcessFigures {
  DWORD handles = 0;
  DWORD threads = 0;
  std::uint64_t privateBytes = 0;  // the process's own memory (its commit charge)
  std::uint64_t workingSet = 0;
};

// The figures of the process that owns `window`; std::nullopt with `error`
// set when the process cannot be asked.
std::optional<ProcessFigures> FiguresOfWindowProcess(HWND window, std::wstring& error);

// "handles=N threads=N privatebytes=N workingset=N".
std::wstring FormatProcessFigures(const ProcessFigures& figures);

}  // namespace dezor::uidriver
