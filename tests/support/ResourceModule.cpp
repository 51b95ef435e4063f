/*
 * Copies the running program into a temporary folder and opens it for resource update. Add queues
 * language-neutral resources. Load, after every Add, writes them and maps the copy as data, which
 * the destructor frees.
 */
#include "support/ResourceModule.h"

TResourceModule::TResourceModule() : FPath(FDir.File(L"resources.exe")) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    CopyFileW(self, FPath.c_str(), FALSE);
    FUpdate = BeginUpdateResourceW(FPath.c_str(), FALSE);
}

TResourceModule::~TResourceModule() {
    if (FModule) FreeLibrary(FModule);
}

void TResourceModule::Add(LPCWSTR type, LPCWSTR name, const std::string &data) {
    UpdateResourceW(FUpdate, type, name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                    const_cast<char *>(data.data()), static_cast<DWORD>(data.size()));
}

HMODULE TResourceModule::Load() {
    EndUpdateResourceW(FUpdate, FALSE);
    FModule = LoadLibraryExW(FPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return FModule;
}
