// D3DX on our Direct3D 9 device: math, effects, meshes, textures, fonts,
// sprites and lines. Include this one header.
#pragma once

#include "platform/d3dx9/d3dx9_effect.h"
#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_font.h"
#include "platform/d3dx9/d3dx9_line.h"
#include "platform/d3dx9/d3dx9_math.h"
#include "platform/d3dx9/d3dx9_mesh.h"
#include "platform/d3dx9/d3dx9_sprite.h"
#include "platform/d3dx9/d3dx9_texture.h"
