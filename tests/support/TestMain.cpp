// Entry point of every test program: a crash must end the process with a failure code at
// once, never in a debugger or a dialog.
#include <gmock/gmock.h>

#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI DieOnCrash(EXCEPTION_POINTERS *info) {
    std::fprintf(stderr, "Unhandled exception 0x%08lx\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char **argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(DieOnCrash);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
