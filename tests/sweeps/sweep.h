// What the sweeps share: their command lines, their threads and their way of failing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vemrak::test {

// The options of a command line in turn, and the values that some of them take.
class Arguments {
public:
    Arguments(int argc, char** argv) : rest_(argv + 1, static_cast<size_t>(std::max(argc - 1, 0))) {}

    // The next option; nothing at the end.
    std::optional<std::string_view> next() {
        if (rest_.empty()) return std::nullopt;
        option_ = take();
        return option_;
    }

    // The value that follows the option last taken.
    const char* value() {
        if (rest_.empty()) throw std::invalid_argument("no value after " + std::string(option_));
        return take();
    }

    [[noreturn]] void refuse() const { throw std::invalid_argument("unknown option " + std::string(option_)); }

private:
    const char* take() {
        const char* argument = rest_.front();
        rest_ = rest_.subspan(1);
        return argument;
    }

    std::span<char*> rest_;
    std::string_view option_;
};

// Runs `work` on `threads` threads at once, at least one, and waits for them all.
inline void run_on_threads(int threads, const std::function<void()>& work) {
    std::vector<std::thread> running;
    for (int t = 0; t < std::max(1, threads); ++t) running.emplace_back(work);
    for (std::thread& thread : running) thread.join();
}

// The status of a sweep; a command line it cannot take, or a failure, is told on standard error with status 2.
inline int sweep_main(const char* name, const std::function<int()>& sweep) {
    try {
        return sweep();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 2;
    }
}

}  // namespace vemrak::test
