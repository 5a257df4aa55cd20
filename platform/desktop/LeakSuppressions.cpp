// Opening a window makes SDL connect to the session bus, whose library keeps a buffer until
// the process ends, and Mesa's GL drivers keep a little of what a window's context allocated
// after the context is gone; neither is ours to free, so sanitizer builds are told to let them
// be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_dri.so\n"; }
