// Opening a window makes SDL connect to the session bus, and the bus library keeps a buffer
// until the process ends unless it is shut down, which SDL does not do. It is not ours to
// free, so the leak checker of sanitizer builds is told to let it be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
