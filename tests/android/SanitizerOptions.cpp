// The JVM handles its own segmentation faults (null checks, stack banging in compiled code), so
// the address sanitizer leaves that signal to it; what the JVM allocates for its life is not
// ours to free.
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }
