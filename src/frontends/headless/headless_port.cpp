/*
 * Prints errors with an explicit length, since a string_view need not end in a null.
 */
#include "frontends/headless/headless_port.h"

#include <cstdio>

namespace pakumo {

void HeadlessPort::ShowError(std::string_view message) {
  std::fprintf(stderr, "pakumo: %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace pakumo
