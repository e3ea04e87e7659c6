#pragma once
// The body of a program's main(): nothing the user gives the program ends it with an
// exception. A failure that reaches here is said on stderr, and the exit code is the
// one for an error.

#include <exception>
#include <iostream>
#include <string_view>

namespace engine {

inline constexpr int kExitError = 2;

template <class Body>
int runGuardedMain(std::string_view program, Body body) {
    try {
        return body();
    } catch (const std::exception& e) {
        std::cerr << program << ": error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << program << ": error: an unknown failure\n";
    }
    return kExitError;
}

}  // namespace engine
