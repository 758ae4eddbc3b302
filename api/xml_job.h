// Batch jobs: settings files that also name files and folders to scan. docs/xml.md describes them.
#pragma once

namespace vemrak {

struct BarcodeState;

// False when the job cannot be read or its results cannot be written; a file that cannot be scanned is only a result.
// Leaves the job's last folder as the current one. May throw std::bad_alloc.
bool vemrakProcessXmlJob(BarcodeState& state, const char* jobPath, const char* resultsPath, bool quiet);

}  // namespace vemrak
