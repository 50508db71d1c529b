// DOS only: how much heap the program has, between the end of its data and
// the room kept for the stack, in the memory DOS gave it.
#pragma once

#include <cstddef>

extern "C" std::size_t dos_heap_room();

