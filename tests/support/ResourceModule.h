// A copy of the test program with resources added, loaded as data: resources that a test
// builds byte by byte, damaged ones included.
#pragma once

#include "support/TestUtils.h"

#include <windows.h>

#include <string>

class TResourceModule {
public:
    TResourceModule();
    ~TResourceModule();
    TResourceModule(const TResourceModule &) = delete;
    TResourceModule &operator=(const TResourceModule &) = delete;
    void Add(LPCWSTR type, LPCWSTR name, const std::string &data);
    // Writes the resources and loads the copy; none when that fails.
    HMODULE Load();

private:
    TTempDir FDir;
    std::wstring FPath;
    HANDLE FUpdate = nullptr;
    HMODULE FModule = nullptr;
};
