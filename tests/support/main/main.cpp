#include <gmock/gmock.h>

#include <csignal>

// The sanitizers look these hooks up by their reserved names.
// NOLINTBEGIN(bugprone-reserved-identifier)

// What the GL driver and the desktop's message bus leave behind is not ours, and the driver's threads use primitives
// that the thread sanitizer cannot see.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL\nleak:libgallium\nleak:libLLVM\nleak:libdbus\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
// With Clang 16 and this C library, the record of the thread-local blocks of libraries loaded at run time (the GL
// driver's) can be garbage, and the leak check at exit then crashes on it. Those blocks hold nothing of ours.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
extern "C" const char* __tsan_default_suppressions() {
    return "race:_dri.so\nmutex:_dri.so\ndeadlock:_dri.so\nrace:libgallium\nmutex:libgallium\n";
}
extern "C" const char* __tsan_default_options() { return "halt_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// NOLINTEND(bugprone-reserved-identifier)

int main(int count, char** arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    testing::InitGoogleMock(&count, arguments);
    return RUN_ALL_TESTS();
}
