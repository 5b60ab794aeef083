// The C runtime's random generator as Windows programs know it: a linear
// congruential generator returning 0 to 32767. The Linux C library's `rand` has
// another range and sequence, so every draw of the program goes through this pair.
#pragma once

constexpr int CRT_RAND_MAX = 0x7FFF;

// Next value of the shared sequence, 0 to CRT_RAND_MAX. Before any seeding the
// sequence starts from a state of 1, as the C runtime's does.
int crt_rand();

// Restarts the shared sequence from the given state.
void crt_srand(unsigned int seed);
