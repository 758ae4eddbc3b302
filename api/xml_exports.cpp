// The exports for settings files, batch jobs and results files.
#include "api/results_file.h"
#include "api/session.h"
#include "api/xml_job.h"
#include "api/xml_settings.h"

using namespace vemrak;

namespace {

// Hosts pass a one-byte boolean here, and leave the rest of the register to chance.
bool is_quiet(int quiet) {
    return static_cast<uint8_t>(quiet) != 0;
}

// The cache follows the settings even when `change` fails half way.
template <typename Change>
int change_settings(BarcodeInstance& session, Change change) {
    const int result = guarded(0, change);
    return guarded(0, [&] {
        mtRefreshSessionCache(session);
        return result;
    });
}

}  // namespace

int mtLoadXMLSettings(VemrakSession session, const char* pathOrText, int quiet) {
    if (!pathOrText) return 0;
    return change_settings(*session,
                           [&] { return vemrakLoadXmlSettings(*session->engine, pathOrText, is_quiet(quiet)); });
}

int vkLoadXMLSettings(const char* pathOrText, int quiet) {
    return mtLoadXMLSettings(default_session(), pathOrText, quiet);
}

int mtExportXMLSettings(VemrakSession session, const char* path) {
    return guarded(0, [&] { return path && vemrakWriteXmlSettings(*session->engine, path); });
}

int vkExportXMLSettings(const char* path) {
    return mtExportXMLSettings(default_session(), path);
}

int mtProcessXML(VemrakSession session, const char* jobPath, const char* resultsPath, int quiet) {
    if (!jobPath || !resultsPath) return 0;
    if (has_background_scan(*session)) {
        session->lastError = VEMRAK_ERROR_BACKGROUND_EXISTS;  // its engine belongs to the background scan's thread
        return 0;
    }
    session->count = 0;  // the job's scans replace the results that it counted
    return change_settings(
        *session, [&] { return vemrakProcessXmlJob(*session->engine, jobPath, resultsPath, is_quiet(quiet)); });
}

int vkProcessXML(const char* jobPath, const char* resultsPath, int quiet) {
    return mtProcessXML(default_session(), jobPath, resultsPath, quiet);
}

int mtSaveResults(VemrakSession session, const char* path) {
    return guarded(0, [&] { return path && vemrakSaveResults(*session->engine, session->count, path); });
}

int vkSaveResults(const char* path) {
    return mtSaveResults(default_session(), path);
}
