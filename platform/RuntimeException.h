#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The framework's exception type. An exception of this kind that escapes an
// event handler comes back to the framework through the exception helper.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message) : std::runtime_error(message) { }
};

// Raised where an operation needs an object and has none.
class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(const std::string& message) : RuntimeException(message) { }
};

}
