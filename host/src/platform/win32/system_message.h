#pragma once

#include <string>

namespace orvalune::platform {

// The system's own text for an error code or HRESULT, with the code in hexadecimal, for
// the one line a failure prints.
std::string systemMessage(unsigned long code);

}  // namespace orvalune::platform
