// The JVM's allocations live as long as it does, and the native memory that Java objects hold
// (the inflaters reading the class path's jar) is seen from nowhere the leak checker scans.
// The JVM's own signal handlers need nothing: the address sanitizer lets it install them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libzip.so\nleak:libz.so\n"; }
