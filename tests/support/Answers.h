#pragma once
// Queued answers of the test shells.
#include <deque>
#include <utility>

namespace quib::test {

// The front of a queue of answers, taken off; `none` when it is empty.
template <class T>
T takeAnswer(std::deque<T>& queue, T none)
{
    if (queue.empty())
        return none;
    T a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace quib::test
