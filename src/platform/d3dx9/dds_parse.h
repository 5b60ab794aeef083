// Reading DDS files: 2D textures and complete cube maps in 32-bit RGB or
// DXT1/3/5, with or without mip chains. Nothing in the file is trusted: every
// size is checked against the limits below and against the file's length before
// a byte of pixel data is read.
#pragma once

#include "platform/d3dx9/dds_image.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The largest side a file may declare; Direct3D 9 devices stop well below it.
constexpr uint32_t kDdsMaxDimension = 16384;

// Parses `size` bytes of a DDS file into `out`. `fileName` only names the file in
// the message of a failure; `out` is left unchanged then. An image wider than
// nMaxWidth or taller than nMaxHeight (a device's largest texture) is refused
// with DdsErrorCode::BeyondDevice before any pixel data is copied.
DdsStatus ParseDds(const uint8_t* data, size_t size, const std::string& fileName, DdsImage& out,
                   uint32_t nMaxWidth = kDdsMaxDimension, uint32_t nMaxHeight = kDdsMaxDimension);
