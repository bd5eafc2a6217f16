#include "backend/Backends.hpp"

#include <stdexcept>

#include "backend/headless/HeadlessBackend.hpp"

namespace vb {

std::unique_ptr<Backend> MakeBackend(const BackendOptions& options) {
    if (options.headless) return std::make_unique<HeadlessBackend>();
    throw std::runtime_error("this build has no window yet: run with --headless");
}

}  // namespace vb
