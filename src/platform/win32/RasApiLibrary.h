#pragma once
// The ANSI functions of the RAS library (rasapi32.dll), loaded at run time.
// A function the library lacks, or every function when the library cannot be
// loaded, is left null; the caller then fails with `missingError`.
#include <windows.h>

#include <ras.h>

#include <string>

namespace dezor::win32 {

struct RasApiLibrary {
  // The system's rasapi32.dll, from the system folder only (never a file of
  // that name that happens to lie beside the program or in the current folder).
  static RasApiLibrary LoadSystem();
  // The library at the given full path (tests load a stand-in this way).
  static RasApiLibrary LoadFrom(const std::wstring& path);

  using SetEntryPropertiesFn = DWORD(WINAPI*)(LPCSTR, LPCSTR, LPRASENTRYA, DWORD, LPBYTE, DWORD);
  using GetEntryPropertiesFn = DWORD(WINAPI*)(LPCSTR, LPCSTR, LPRASENTRYA, LPDWORD, LPBYTE,
                                              LPDWORD);
  using SetEntryDialParamsFn = DWORD(WINAPI*)(LPCSTR, LPRASDIALPARAMSA, BOOL);
  using GetEntryDialParamsFn = DWORD(WINAPI*)(LPCSTR, LPRASDIALPARAMSA, LPBOOL);
  using DialFn = DWORD(WINAPI*)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID,
                                LPHRASCONN);
  using GetConnectStatusFn = DWORD(WINAPI*)(HRASCONN, LPRASCONNSTATUSA);
  using HangUpFn = DWORD(WINAPI*)(HRASCONN);
  using ValidateEntryNameFn = DWORD(WINAPI*)(LPCSTR, LPCSTR);
  using EnumConnectionsFn = DWORD(WINAPI*)(LPRASCONNA, LPDWORD, LPDWORD);
  using DeleteEntryFn = DWORD(WINAPI*)(LPCSTR, LPCSTR);
  using GetProjectionInfoFn = DWORD(WINAPI*)(HRASCONN, RASPROJECTION, LPVOID, LPDWORD);
  using GetConnectionStatisticsFn = DWORD(WINAPI*)(HRASCONN, RAS_STATS*);
  using GetErrorStringFn = DWORD(WINAPI*)(UINT, LPSTR, DWORD);

  SetEntryPropertiesFn setEntryProperties = nullptr;
  GetEntryPropertiesFn getEntryProperties = nullptr;
  SetEntryDialParamsFn setEntryDialParams = nullptr;
  GetEntryDialParamsFn getEntryDialParams = nullptr;
  DialFn dial = nullptr;
  GetConnectStatusFn getConnectStatus = nullptr;
  HangUpFn hangUp = nullptr;
  ValidateEntryNameFn validateEntryName = nullptr;
  EnumConnectionsFn enumConnections = nullptr;
  DeleteEntryFn deleteEntry = nullptr;
  GetProjectionInfoFn getProjectionInfo = nullptr;
  GetConnectionStatisticsFn getConnectionStatistics = nullptr;
  GetErrorStringFn getErrorString = nullptr;

  // ERROR_PROC_NOT_FOUND once the library is loaded, else the loader's error
  // (ERROR_MOD_NOT_FOUND when the file is absent).
  DWORD missingError = ERROR_PROC_NOT_FOUND;
};

}  // namespace dezor::win32
