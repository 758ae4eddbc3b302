// The library's start-up and shut-down. The programming interface defines them; the platform calls them when the
// library is loaded and unloaded. They may run under the loader's lock, so they start no thread and wait for none.
#pragma once

namespace vemrak::platform {

// False when the library cannot work; Windows then refuses to load it.
bool on_library_load() noexcept;
void on_library_unload() noexcept;

}  // namespace vemrak::platform
