// A stand-in for the Debenu library. It reads no PDF: a test describes the document that every load is to find, and
// afterwards looks at the calls that were made.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace vemrak::test {

struct StandInImage {
    int type = 0;  // 1 JPEG, 2 BMP, 3 TIFF, 4 PNG
    std::string bytes;
    double widthShare = 1, heightShare = 1;  // of the page
};

// Every page is 612 x 792 points.
struct StandInPage {
    std::string bmp, tiff;  // its two renderings
    std::vector<StandInImage> images;
    int textLength = 0;
};

struct StandIn {
    std::vector<StandInPage> pages;
    std::u16string password;
    int loadErrorCode = 404;
    int securityInfo = 0;
    bool directAccessWorks = true;
    bool renderersInstalled = true;

    std::mutex callsMutex;
    std::vector<std::string> calls;  // those with arguments worth checking, as "SetRenderScale 0.5"
    std::atomic<int> held = 0;       // instances, documents, buffers and lists not yet given back
    std::atomic<int> rendering = 0;
    std::atomic<bool> renderedAtOnce = false;
};

// The type of the export "use_stand_in".
using UseStandIn = void (*)(StandIn* standIn);

}  // namespace vemrak::test
