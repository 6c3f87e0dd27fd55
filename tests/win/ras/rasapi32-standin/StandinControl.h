#pragma once
// Exports of the stand-in RAS library that only tests call: they show what the
// library was handed and reset it between tests.
#include <windows.h>

#include <ras.h>

extern "C" {
// Forgets every entry, connection and count.
using StandinResetFn = void(__cdecl*)();
// The entry as it was written (the structure byte for byte), the phonebook
// path the write named and whether dial credentials are saved for it; 0, or
// ERROR_CANNOT_FIND_PHONEBOOK_ENTRY.
using StandinGetEntryFn = DWORD(__cdecl*)(const char* name, RASENTRYA* entry, char* phonebook,
                                          DWORD phonebookSize, BOOL* hasCredentials);
// The parameters and phonebook path of the last RasDialA; 0, or
// ERROR_NO_CONNECTION before any dial.
using StandinGetLastDialFn = DWORD(__cdecl*)(RASDIALPARAMSA* params, char* phonebook,
                                             DWORD phonebookSize, DWORD* notifierType);
// How often the named export was called since the last reset.
using StandinCallCountFn = DWORD(__cdecl*)(const char* function);
}
