// What the leak checker leaves alone in the tests that run a real calendar store (its clients and the
// to-dos over it). The hooks are only looked up when the program runs under the sanitizer it belongs to.

// GLib is built without frame pointers: the leak checker's stacks are only whole when it unwinds slowly.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

// The store's source registry builds its D-Bus object manager on a thread of the library's own, which
// keeps a few dozen small blocks for the rest of the process whatever the registry's owner releases;
// the bus proxies GIO makes on that thread for it (its frames carry no names) keep a few more.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:e_dbus_object_manager_client_new_for_bus_sync\n"
           "leak:g_initable_new\n";
}
