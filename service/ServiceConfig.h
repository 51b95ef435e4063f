// The optional service-configuration calls (ChangeServiceConfig2, QueryServiceConfig2),
// looked up at run time in the already loaded advapi32.
#pragma once

#include <windows.h>

#include <span>
#include <string>

// Takes the handle of an already loaded module (nothing is loaded) and looks up every name;
// true only when all were found, missing ones are null.
bool GetProcAddresses(const wchar_t *dllName, std::span<const char *const> names,
                      std::span<FARPROC> pointers);
// Binds the entry points once per process; the result is remembered.
bool LoadServiceConfig2Procs();
// ChangeServiceConfig2W through the binding; without it: last error E_NOTIMPL and false.
bool CallChangeServiceConfig2(SC_HANDLE service, DWORD infoLevel, void *info);
bool SetServiceDescription(SC_HANDLE service, const std::wstring &text);
