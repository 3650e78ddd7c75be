// The C++ runtime's terminate handler for the Windows program: it ends the process at once, like the quiet
// handler of a runtime built without verbose messages. Defining it here keeps the runtime's default handler
// out of the link, and with it the name demangler (about 46 KB) that a GUI program has no console to print to.
#include <cstdlib>
#include <exception>

namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = std::abort;
}
