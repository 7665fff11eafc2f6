#pragma once

#include <stdexcept>

namespace zelvo {

// A run-time error of a handler: a cell index outside the tape, a malformed
// rule line, a scratch file that cannot be written. RUN, CALCOLA and LOAD
// trap it; whatever the handler did before it stays done.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zelvo
