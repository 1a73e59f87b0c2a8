#pragma once
// Makes a failing list of recorded actions short enough to read: drops runs of actions,
// halves first and then ever smaller down to single ones, keeping each drop after which a
// replay still fails the same way. Stops early when the deadline passes.

#include <QDeadlineTimer>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

template <typename Action>
std::vector<Action> shrinkFailing(std::vector<Action> failing,
                                  const std::function<bool(const std::vector<Action>&)>& stillFails,
                                  QDeadlineTimer deadline)
{
    std::size_t chunk = std::max<std::size_t>(failing.size() / 2, 1);
    while (!failing.empty() && !deadline.hasExpired()) {
        bool dropped = false;
        for (std::size_t start = 0; start < failing.size() && !deadline.hasExpired();) {
            std::vector<Action> candidate(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(start));
            const std::size_t end = std::min(start + chunk, failing.size());
            candidate.insert(candidate.end(), failing.begin() + static_cast<std::ptrdiff_t>(end), failing.end());
            if (stillFails(candidate)) {
                failing = std::move(candidate);
                dropped = true;
            } else {
                start = end;
            }
        }
        if (chunk == 1 && !dropped)
            break;
        chunk = std::max<std::size_t>(chunk / 2, 1);
    }
    return failing;
}
