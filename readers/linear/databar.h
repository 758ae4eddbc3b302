// The GS1 DataBar family (ISO/IEC 24724).
#pragma once

#include "engine/candidate.h"

namespace vemrak {

// The bits of the DatabarOptions setting.
enum DatabarOption {
    kDatabarRss14 = 0x02,
    kDatabarStacked = 0x04,
    kDatabarLimited = 0x08,
    kDatabarExpanded = 0x10,
    kDatabarExpandedStacked = 0x20,
    kDatabarNeedsQuietZone = 0x40,
    kDatabarVariantNames = 0x100,
};

int _databar_read(BarcodeState& state, const Candidate& candidate);

// The rows of a stacked symbol are joined within one pass only.
void databar_forget_rows(BarcodeState& state);

// Where a DataBar symbol found on the page announces a composite component, turns the binary values of the page's
// PDF417 symbols into element strings.
void _vk_merge_composites(BarcodeState& state);

}  // namespace vemrak
