// Built into the test programs of a sanitizer build: the sanitizers read
// these before main, so the tests run the same from ctest, a shell or a
// debugger, without environment variables.

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1"; }

const char* __lsan_default_options() { return "suppressions=" XINGLAN_LEAK_SUPPRESSIONS ":print_suppressions=0"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

}
