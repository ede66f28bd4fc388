// Undefined behaviour stops the run with a stack, as a crash does. Checks are recoverable
// in the build only so that known findings can be silenced for a long run:
//   UBSAN_OPTIONS=suppressions=fuzz/known.supp
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:report_error_type=1";
}
