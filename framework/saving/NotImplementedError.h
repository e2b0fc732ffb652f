#pragma once

#include <stdexcept>
#include <string>

namespace Kestrow::Framework::Saving {

// Raised by a save controller for an operation its store cannot do.
class NotImplementedError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace Kestrow::Framework::Saving
