// The sanitizer options every libFuzzer binary starts with, on top of ASAN_OPTIONS. As in the test build
// (cmake/Targets.cmake): the runtime's interception of __tls_get_addr can record a garbage range for the
// graphics driver's thread-local block, and the leak check libFuzzer runs after an input crashes scanning it.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
