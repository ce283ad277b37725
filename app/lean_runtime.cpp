// Replacements for the C++ run time's error paths in the shipped programs.
// Nothing in them catches an exception, so a failed allocation or a string
// grown past its limit ends the program either way; ending it here keeps the
// demangler, the verbose terminate handler and the exception classes that
// those paths pull in (about 130 KB) out of the executable. The run time's
// own operator new throws and its nothrow form catches, which alone brings
// in the unwinder and the tables it reads: ours ask malloc and end the
// program (or return null) when it has nothing.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block) std::abort();
    return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { abort(); }
void __throw_bad_array_new_length() { abort(); }
void __throw_length_error(const char*) { abort(); }
void __throw_logic_error(const char*) { abort(); }
void __throw_out_of_range(const char*) { abort(); }
void __throw_out_of_range_fmt(const char*, ...) { abort(); }
void __throw_invalid_argument(const char*) { abort(); }
}  // namespace std
