#pragma once
// Storage for routine frames. Game behaviour starts a routine for every short wait (a run, a
// turn, a fade), many per frame, so a frame's block is kept by size when the routine ends and
// handed to the next routine of that size: once the most routines of each size that ran at
// one time have been seen, starting a routine takes nothing from the heap.
//
// The lists are per thread (routines live on the main thread; a block released on another
// thread joins that thread's lists) and are given back to the heap when the thread ends.
// Under AddressSanitizer every frame comes from the heap, so a use after the end is reported.
#include <cstddef>

namespace engine::routine_frame_pool {

void* Allocate(std::size_t bytes);
// bytes: the size the block was allocated with.
void Release(void* block, std::size_t bytes) noexcept;
// Blocks waiting on this thread's lists, for tests.
std::size_t keptBlocks();

}  // namespace engine::routine_frame_pool
