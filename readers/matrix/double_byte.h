// The East Asian character sets that QR Code data comes in. A code is a single byte, or lead byte * 256 + trail byte.
// Each function returns the Unicode code point, or kNoCharacter.
#pragma once

namespace vemrak {

inline constexpr int kNoCharacter = -1;

// JIS X 0201 for single bytes (0x5C is the yen sign, 0x7E the overline), Windows code page 932 for pairs.
int _vk_sjis_to_unicode(int code);

// Pairs only: Windows code pages 950 and 936, without their user-defined areas.
int big5_to_unicode(int code);
int gbk_to_unicode(int code);

}  // namespace vemrak
