// Undefined behaviour ends a fuzz run as a crash does, so that it is found
// and kept as a reproducer rather than printed and passed over.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
