// Under the sanitizers the pixel tests check addresses and undefined behaviour but not leaks:
// fontconfig keeps its parsed configuration for the life of the process, and the Mesa drivers
// behind the offscreen renderer keep theirs and unload themselves at exit, so their allocations
// cannot even be named in a suppression. Leaks of our own code are caught by the unit and scene
// tests, which draw nothing.
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

// The software rasteriser behind the offscreen renderer draws on threads of its own, with locks
// the thread checker does not see (the driver is not built with it): its reports are about the
// driver, not the game, whose threads (the advert loads) are checked by the scene tests.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
  return "race:swrast_dri.so\nrace:libgallium\nrace:libLLVM\n";
}
