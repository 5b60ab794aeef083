// The two vertex streams of the agents: the mesh's vertices (stream 0) and one
// record per agent (stream 1), with their declarations.
#pragma once

#include "platform/d3d9/d3d9.h"

// A vertex of the prepared agent mesh.
struct MeshVertex
{
    FLOAT position[3];
    FLOAT normal[3];
    FLOAT tangent[3];
    FLOAT binormal[3];
    FLOAT texCoord[2];
};
static_assert(sizeof(MeshVertex) == 56, "the mesh vertex is 56 bytes");

// One agent: the first three columns of its world matrix, then its colour.
struct InstanceData
{
    FLOAT column0[4];
    FLOAT column1[4];
    FLOAT column2[4];
    FLOAT color[4];
};
static_assert(sizeof(InstanceData) == 64, "the instance record is 64 bytes");

// Stream 0 alone: the per-agent drawing path.
extern const D3DVERTEXELEMENT9 g_MeshVertexElements[];
// Stream 0 and stream 1: the instanced drawing path.
extern const D3DVERTEXELEMENT9 g_InstanceVertexElements[];
