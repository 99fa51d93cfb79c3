#pragma once

#include "engine/core/Random.h"

#include <random>
#include <utility>
#include <vector>

// The maker's helpers on arrays. Shuffles seed a generator of their own from one engine draw
// in 0..999, so a seeded run shuffles the same way (the sequence is this library's, not the
// original runtime's).
struct KxArrayExtensions {
    // Fisher-Yates in place; returns the array. Fewer than two elements: unchanged.
    template <class T> static std::vector<T>& RandomSelf(std::vector<T>& array) {
        if (array.size() < 2)
            return array;
        std::mt19937 generator(static_cast<uint32_t>(engine::Random::Range(0, 1000)));
        for (size_t n = array.size(); n > 1; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            std::swap(array[n - 1], array[pick(generator)]);
        }
        return array;
    }
    // A shuffled copy; `array` is unchanged.
    template <class T> static std::vector<T> Random(const std::vector<T>& array) {
        std::vector<T> copy = array;
        RandomSelf(copy);
        return copy;
    }
    // The components whose enabled flag is set, in order.
    template <class C> static std::vector<C*> RemoveDisable(const std::vector<C*>& array) {
        std::vector<C*> out;
        for (C* c : array)
            if (c != nullptr && c->enabled())
                out.push_back(c);
        return out;
    }
};
