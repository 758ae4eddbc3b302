/*
 * Builds and tears down the engine state and copies a session's settings to a worker's state.
 * `settings` points into the vector `blocks`, so code that grows or replaces the vector sets the
 * pointer again. A clone keeps its own line buffers, results and reader memories.
 */
#include "engine/state.h"

#include <new>

#include "engine/line_buffers.h"
#include "engine/progress.h"
#include "engine/result_store.h"
#include "engine/worker_slots.h"
#include "readers/linear/databar_tables.h"
#include "readers/matrix/datamatrix_state.h"
#include "readers/matrix/qr_state.h"
#include "readers/pdf417/candidate_list.h"

namespace vemrak {

BarcodeState::BarcodeState()
    : blocks(1),
      settings(&blocks.front()),
      lines(std::make_unique<LineBuffers>()),
      results(std::make_unique<ResultStore>()),
      progress(std::make_shared<ScanProgress>()),
      workers(std::make_unique<Workers>()),
      qr(std::make_unique<QrState>()),
      dataMatrix(std::make_unique<DataMatrixState>()) {}

BarcodeState::~BarcodeState() {
    // Runs before any member is destroyed.
    _vk_stop_workers(*this);
    replace_trace_stream(trace, nullptr);
}

std::unique_ptr<BarcodeState> _vk_create_barcode_state() noexcept {
    try {
        return std::make_unique<BarcodeState>();
    } catch (const std::bad_alloc&) {
        // Any other exception would end the program, as the function is noexcept.
        return nullptr;
    }
}

void vemrakAppendSettingsBlock(BarcodeState& state) {
    state.blocks.push_back(state.blocks.back());
    // push_back may have moved the blocks, leaving older pointers into them dangling.
    state.settings = &state.blocks.back();
}

void _vk_copy_settings_to_clone(const BarcodeState& state, BarcodeState& clone) {
    clone.blocks = state.blocks;
    // Same index, own vector: if `settings` is the third block, offset 2 gives `&clone.blocks[2]`.
    clone.settings = &clone.blocks[static_cast<size_t>(state.settings - state.blocks.data())];
    clone.engine = state.engine;
    clone.trace = {.stream = state.trace.stream, .owned = false};
    clone.source = state.source;
    clone.page = state.page;
    clone.progress = state.progress;
}

void _vk_reset_scan_area(BarcodeState& state) {
    state.engine.ScanRect = kWholeImage;
}

}  // namespace vemrak
