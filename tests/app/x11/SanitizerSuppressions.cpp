// What the sanitizers leave alone in the window tests, which run on Qt's xcb platform. Each hook is only
// looked up when the program runs under the sanitizer it belongs to.

// libxkbcommon-x11 reads the X server's atom names with strndup, bounded by the name's length; the names
// are not NUL-terminated in the reply, so the strict string checks of a sanitized run report a read past
// the reply's end that strndup never makes. Errors raised in interceptors called from that library are
// not this program's faults.
extern "C" const char* __asan_default_suppressions() {
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}

// The session bus connection that Qt's platform integration opens keeps a buffer libdbus allocates
// once and frees only at its own shutdown, which never comes before the program ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
