// The C++ runtime's terminate handler for the Windows program: it ends the process at once, like the handler of
// a runtime built without verbose messages. Defining both names here keeps the runtime's verbose handler out of
// the link, and with it the name demangler (about 46 KB) that a GUI program has no console to print to.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx

namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}
