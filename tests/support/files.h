// Files for tests to scan, and a place to keep them. Paths are UTF-8. Failures throw std::runtime_error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/image.h"

namespace vemrak::test {

// A new folder that is removed, with all it holds, at the end of the scope.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(std::string_view name) const { return path_ + '/' + std::string(name); }
    std::vector<std::string> names() const;  // of the entries, sorted

private:
    std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view content);

// One directory a page: Group 4 for black and white, LZW otherwise.
void write_tiff(const std::string& path, const std::vector<Image>& pages, Depth depth = Depth::kBlackAndWhite,
                int dotsPerInch = 200);

}  // namespace vemrak::test
