// The program of a floor check (orvix_floor_check in CMakeLists.txt): only linked, never run.
int wmain() {
    return 0;
}
