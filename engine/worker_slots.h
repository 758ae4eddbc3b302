#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/record.h"

// The engine's side of the worker threads.
namespace vemrak {

struct BarcodeState;

// A thread that waits for jobs, and the state it scans with. The owner touches `clone` only while there is no job.
struct WorkerSlot {
    std::unique_ptr<BarcodeState> clone;
    std::thread thread;

    std::mutex lock;
    std::condition_variable changed;
    std::function<void(BarcodeState&)> job;  // set by the owner, cleared by the worker when it is done
    bool stopFlag = false;
};

// What one of two direction threads has found on the page, for the other's stop test.
struct Finds {
    std::atomic<int> count = 0;
    std::mutex lock;
    std::vector<BarcodeRecord> records;
};

struct LineBands;  // a pass's straight lines, read in chunks from both ends at once

// Where each of two direction threads reads its straight lines in bands, so that the band workers of the other, done
// with their own, may read some of them too. Indexed by pass: the horizontal first.
struct BandsBoard {
    std::mutex lock;
    std::array<LineBands*, 2> open{};           // while the bands take guests
    std::array<std::atomic<bool>, 2> wanted{};  // the pass is about to start its band workers, and wants them back
};

struct Partnership {
    Finds* own = nullptr;
    Finds* partner = nullptr;
    BandsBoard* board = nullptr;
    int comparedCount = 0;  // the sum of both counts when `partnerDuplicates` was counted
    int partnerDuplicates = 0;
};

constexpr int kMostThreads = 16;
// Each of a page's two passes has its own thread and shares its lines with as many band workers.
constexpr int kMostBandWorkers = kMostThreads / 2 - 1;

// The slots of a state. Page loops take those from 1 up to the number of page threads less one.
constexpr int kDirectionSlot = 0;        // the horizontal pass of a page
constexpr int kBandSlot = kMostThreads;  // the first band worker of a pass's straight lines; the others follow

struct Workers {
    std::array<std::unique_ptr<WorkerSlot>, kMostThreads + kMostBandWorkers> slots;
    std::unique_ptr<BarcodeState> guest;  // for a direction thread whose pass is done to read the other's lines with
    Partnership partnership;              // empty outside a two-direction scan
    bool abandoned = false;
};

// The number of different barcodes that this thread and its partner, if it has one, have found on the page.
int found_count_with_partner(BarcodeState& state);

// Ends the threads of the state, which must be idle, and waits for them.
void _vk_stop_workers(BarcodeState& state);

}  // namespace vemrak
