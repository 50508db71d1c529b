// DOS only: how much heap the program has, between the end of its data and
// the room kept for the stack, in the memory DOS gave it, and how much of it
// is taken.
#pragma once

#include <cstddef>

extern "C" std::size_t dos_heap_room();

// How much of that room the heap's blocks, in use or free, take now.
extern "C" std::size_t dos_heap_taken();
