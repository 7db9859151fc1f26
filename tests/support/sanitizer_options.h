#pragma once

// The sanitizers' settings for every test process, compiled in so they hold
// however the test is started (ctest, by hand, under a debugger). Included by
// exactly one source of each test executable: its main.

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0:strict_string_checks=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options() { return "print_suppressions=0"; }

// Allocations that system libraries keep for the life of the process.
const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libdbus-1\n"
           "leak:libglib-2.0\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libQt6DBus\n"
           "leak:libEGL\n"
           "leak:libGLX\n";
}

} // extern "C"
