// Opening a window makes SDL connect to the session bus, whose library keeps a buffer until
// the process ends; it is not ours to free, so sanitizer builds are told to let it be.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
