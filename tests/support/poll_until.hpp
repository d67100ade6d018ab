// Waiting for something that another process or the X server brings about in its own
// time: ask, and ask again after a short pause, until the answer says done or the
// patience runs out. A passing test waits only as long as the thing takes.
#pragma once

#include <chrono>
#include <thread>
#include <type_traits>
#include <utility>

namespace test_support {

// Short enough that a test hardly waits past the moment, long enough not to keep a
// core busy asking.
inline constexpr std::chrono::milliseconds poll_interval{20};

// Calls `attempt` until its answer is true in a boolean sense (true, a value in an
// optional, a passed assertion) or `deadline` has passed, pausing `interval` between
// calls, and gives the last answer. An attempt that itself waits for something (a
// read with a timeout) may take a zero interval.
template <class Attempt>
std::invoke_result_t<Attempt&>
poll_until(std::chrono::steady_clock::time_point deadline, Attempt attempt,
           std::chrono::steady_clock::duration interval = poll_interval) {
    for (;;) {
        auto answer = attempt();
        if (static_cast<bool>(answer) || std::chrono::steady_clock::now() > deadline) {
            return answer;
        }
        std::this_thread::sleep_for(interval);
    }
}

// The same, with `patience` from now.
template <class Attempt>
std::invoke_result_t<Attempt&>
poll_until(std::chrono::steady_clock::duration patience, Attempt attempt,
           std::chrono::steady_clock::duration interval = poll_interval) {
    return poll_until(std::chrono::steady_clock::now() + patience, std::move(attempt), interval);
}

} // namespace test_support
