// The body of a compressed .x file ("tzip", "bzip"): a 32-bit total size, then
// blocks of a 16-bit inflated size, a 16-bit size of what follows, "CK" and raw
// deflate data. Each block inflates with the previous block's output as its
// dictionary; together they give the body of a text or binary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Inflates `size` bytes of MSZIP blocks (the file after its 16-byte header)
// into `out`, refusing to make more than `maxBytes`. Empty on success, else the
// reason with the byte of the file where it lies.
std::string InflateMsZip(const uint8_t* data, size_t size, size_t maxBytes, std::string& out);
