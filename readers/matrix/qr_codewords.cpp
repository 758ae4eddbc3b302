#include "readers/matrix/qr_codewords.h"

#include <algorithm>
#include <span>

#include "readers/matrix/reed_solomon.h"

namespace vemrak {
namespace {

using Codewords = std::vector<uint8_t>;

constexpr int kFirstFreeLine = 9;  // the first row or column clear of the corner finder and its format information

// The first codewords of a byte segment that begins "http://" or "https://": mode, 8-bit count, characters.
constexpr uint8_t kWebPrefix[] = {0x40, 0x06, 0x87, 0x47, 0x47, 0x03, 0xA2, 0xF2, 0xF0};
constexpr uint8_t kSecureWebPrefix[] = {0x40, 0x06, 0x87, 0x47, 0x47, 0x07, 0x33, 0xA2, 0xF2, 0xF0};

// Model 2: strips two modules wide from the right edge, alternately upwards and downwards.
Codewords _vk_qr_read_codewords(const QrGrid& unmasked) {
    Codewords codewords;
    codewords.reserve(unmasked.modules.size() / 8);
    unsigned pending = 1;  // the bits so far, below a marker bit
    bool upwards = true;
    for (int right = unmasked.size - 1; right > 0; right -= 2, upwards = !upwards) {
        if (right == kQrTimingLine) --right;
        for (int step = 0; step < unmasked.size; ++step) {
            const int row = upwards ? unmasked.size - 1 - step : step;
            for (const uint8_t module : {unmasked.at(right, row), unmasked.at(right - 1, row)}) {
                if (module == QrGrid::kFunctionModule) continue;
                pending = pending << 1 | module;
                if (pending <= 0xFF) continue;
                codewords.push_back(static_cast<uint8_t>(pending));
                pending = 1;
            }
        }
    }
    return codewords;
}

// A Model 1 codeword is a rectangle of modules, read leftwards and upwards from its bottom right corner.
uint8_t read_rectangle(const QrGrid& unmasked, int right, int bottom, int columns, int rows) {
    unsigned bits = 0;
    for (int row = bottom; row > bottom - rows; --row) {
        for (int column = right; column > right - columns; --column) bits = bits << 1 | unmasked.at(column, row);
    }
    return static_cast<uint8_t>(bits);
}

// Whether the codeword that would end at `position` on the right or bottom edge gives way to an extension pattern.
bool is_extension_pattern(int version, int position) {
    const int offset = position - (version % 2 == 0 ? 16 : 20);
    return offset >= 0 && offset % 8 == 0;
}

Codewords _vk_qr_read_codewords_model1(const QrGrid& unmasked) {
    const int last = unmasked.size - 1;
    Codewords codewords{read_rectangle(unmasked, last, last - 2, 2, 2)};
    const auto read_upright_strip = [&](int right, int bottom) {
        for (int row = bottom; row > kFirstFreeLine; row -= 4) {
            if (right == last && is_extension_pattern(unmasked.version, row)) continue;
            codewords.push_back(read_rectangle(unmasked, right, row, 2, 4));
        }
    };
    const auto read_flat_strip = [&](int right, int top) {
        for (int row = last; row > top; row -= 2) {
            if (row == kQrTimingLine) --row;
            if (row == last && is_extension_pattern(unmasked.version, right)) continue;
            codewords.push_back(read_rectangle(unmasked, right, row, 4, 2));
        }
    };

    read_upright_strip(last, last - 4);
    read_upright_strip(last - 2, last);
    read_flat_strip(last - 4, kFirstFreeLine);
    for (int right = last - 8; right > kFirstFreeLine; right -= 4) read_flat_strip(right, 0);
    for (const int right : {8, 5, 3, 1}) read_upright_strip(right, last - 8);
    return codewords;
}

// The longer blocks come last, and their extra data codewords follow those that all blocks have.
Codewords interleaved_block(const Codewords& codewords, const QrCapacity& capacity, int index) {
    const int data = capacity.data_codewords();
    const int shortLength = data / capacity.blocks;
    Codewords block;
    block.reserve(capacity.codewords / capacity.blocks + 1);
    for (int i = 0; i < shortLength; ++i) block.push_back(codewords[index + i * capacity.blocks]);
    if (index >= capacity.blocks - data % capacity.blocks) block.push_back(codewords[data - capacity.blocks + index]);
    for (int i = data + index; i < capacity.codewords; i += capacity.blocks) block.push_back(codewords[i]);
    return block;
}

// The data of all blocks, then their error correction. The blocks are of one length, and spare codewords come last.
Codewords consecutive_block(const Codewords& codewords, const QrCapacity& capacity, int index) {
    const int dataLength = capacity.data_codewords() / capacity.blocks;
    const int errorLength = capacity.errorCodewords / capacity.blocks;
    const auto data = codewords.begin() + index * dataLength;
    const auto errorCorrection = codewords.begin() + capacity.blocks * dataLength + index * errorLength;
    Codewords block(data, data + dataLength);
    block.insert(block.end(), errorCorrection, errorCorrection + errorLength);
    return block;
}

// Writes the prefix over the start of a block that has at least half of it. Every block is longer than the prefixes.
bool _vk_qr_match_prefix(std::span<const uint8_t> prefix, std::span<uint8_t> block) {
    // The character count and the character after the prefix are not known.
    const auto known_bits = [&](size_t i) { return i == 0 || i == prefix.size() - 1 ? 0xF0 : i == 1 ? 0x0F : 0xFF; };

    size_t score = 0;
    for (size_t i = 0; i < prefix.size(); ++i) score += ((block[i] ^ prefix[i]) & known_bits(i)) == 0;
    if (score < prefix.size() / 2) return false;

    for (size_t i = 0; i < prefix.size(); ++i) block[i] = static_cast<uint8_t>((block[i] & ~known_bits(i)) | prefix[i]);
    return true;
}

// Corrects `block` and returns its quality, or leaves it as it is.
std::optional<int> correct_block(Codewords& block, int errorCodewords) {
    const BlockLayout layout{.dataCodewords = static_cast<int>(block.size()) - errorCodewords,
                             .errorCodewords = errorCodewords};
    Codewords corrected = block;
    const Correction correction = rs_decode_gf256(corrected, layout, kQrReedSolomon);
    if (correction.failed() || !rs_is_codeword(corrected, layout, kQrReedSolomon)) return std::nullopt;
    block = std::move(corrected);
    return correction.quality;
}

// Knowing that a symbol holds a web address takes up to ten errors off its first block.
std::optional<int> correct_as_web_address(Codewords& block, int errorCodewords) {
    for (const auto prefix : {std::span<const uint8_t>(kWebPrefix), std::span<const uint8_t>(kSecureWebPrefix)}) {
        Codewords repaired = block;
        if (!_vk_qr_match_prefix(prefix, repaired)) continue;
        if (const auto quality = correct_block(repaired, errorCodewords)) {
            block = std::move(repaired);
            return quality;
        }
    }
    return std::nullopt;
}

using BlockGatherer = Codewords (*)(const Codewords&, const QrCapacity&, int index);

bool _vk_qr_correct_blocks(QrPayload& payload, const Codewords& codewords, const QrCapacity& capacity,
                           BlockGatherer gather) {
    const int errorCodewords = capacity.errorCodewords / capacity.blocks;
    payload.data.clear();
    for (int index = 0; index < capacity.blocks; ++index) {
        Codewords block = gather(codewords, capacity, index);
        std::optional<int> quality = correct_block(block, errorCodewords);
        if (!quality && index == 0) quality = correct_as_web_address(block, errorCodewords);
        if (!quality) return false;
        payload.data.insert(payload.data.end(), block.begin(), block.end() - errorCodewords);
        payload.quality = *quality;
    }
    return true;
}

}  // namespace

std::optional<QrPayload> qr_read_payload(const QrGrid& grid, const QrFormat& format) {
    const bool model1 = format.model == QrModel::k1;
    const QrCapacity capacity = qr_capacity(format.model, grid.version, format.level);
    const QrGrid unmasked = _vk_qr_unmask(grid, format);
    const Codewords codewords = model1 ? _vk_qr_read_codewords_model1(unmasked) : _vk_qr_read_codewords(unmasked);
    if (std::ssize(codewords) != capacity.codewords) return std::nullopt;

    QrPayload payload{.model = format.model, .version = grid.version};
    if (_vk_qr_correct_blocks(payload, codewords, capacity, interleaved_block)) return payload;
    // Interleaving came with Model 2; a Model 1 symbol may hold its blocks one after another.
    if (model1 && capacity.blocks > 1 && _vk_qr_correct_blocks(payload, codewords, capacity, consecutive_block)) {
        return payload;
    }
    return std::nullopt;
}

}  // namespace vemrak
