// The C++ runtime's helpers that containers and strings call to throw, for the Windows program. The runtime's
// own throw its standard error classes, whose messages are strings of its older, reference-counted string ABI:
// that links a second std::string implementation (and std::random_device) in. These throw the same texts.
#include <bits/functexcept.h>

#include <exception>
#include <new>
#include <typeinfo>

namespace {

// Keeps the runtime's message, always a string literal of the runtime.
class RuntimeFault : public std::exception {
public:
    explicit RuntimeFault(const char* what) noexcept : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what;
};

} // namespace

namespace std {

void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_logic_error(const char* what) { throw RuntimeFault(what); }
void __throw_domain_error(const char* what) { throw RuntimeFault(what); }
void __throw_invalid_argument(const char* what) { throw RuntimeFault(what); }
void __throw_length_error(const char* what) { throw RuntimeFault(what); }
void __throw_out_of_range(const char* what) { throw RuntimeFault(what); }
void __throw_runtime_error(const char* what) { throw RuntimeFault(what); }
void __throw_range_error(const char* what) { throw RuntimeFault(what); }
void __throw_overflow_error(const char* what) { throw RuntimeFault(what); }
void __throw_underflow_error(const char* what) { throw RuntimeFault(what); }
// The format's text as it is: the values it would name are no use to the person reading the error box.
void __throw_out_of_range_fmt(const char* format, ...) { throw RuntimeFault(format); }

} // namespace std
