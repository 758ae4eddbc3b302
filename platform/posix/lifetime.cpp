#include "platform/lifetime.h"

namespace vemrak::platform {
namespace {

// platform/ is linked last, so this is built after the library's other static objects and destroyed before them.
const struct Lifetime {
    Lifetime() { on_library_load(); }
    ~Lifetime() { on_library_unload(); }
} lifetime;

}  // namespace
}  // namespace vemrak::platform
