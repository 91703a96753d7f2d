// Under the sanitizers the pixel tests check addresses and undefined behaviour but not leaks:
// fontconfig keeps its parsed configuration for the life of the process, and the Mesa drivers
// behind the offscreen renderer keep theirs and unload themselves at exit, so their allocations
// cannot even be named in a suppression. Leaks of our own code are caught by the unit and scene
// tests, which draw nothing.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
