// Opening a window makes SDL connect to the session bus, and the bus library keeps a buffer
// until the process ends unless it is shut down, which SDL does not do. Mesa's GL drivers keep
// a little of what a window's context allocated after the context is gone. Neither is ours to
// free, so the leak checker of sanitizer builds is told to let them be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_dri.so\n"; }
