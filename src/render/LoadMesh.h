// Turns the agent mesh file into what the instanced drawing needs: a vertex
// buffer of vertices with position, normal, tangent, binormal and one texture
// coordinate, reordered for the vertex cache, a matching index buffer, and
// their counts.
#pragma once

#include "platform/d3d9/d3d9.h"

// The vertex size is that of stream 0 of the declaration. On success both
// buffers exist and the three counts are written; on failure nothing is created
// and the failing step's code is returned.
HRESULT LoadMesh(IDirect3DDevice9* pDevice, LPCWSTR szFileName, const D3DVERTEXELEMENT9* pDeclaration,
                 IDirect3DVertexBuffer9** ppVB, IDirect3DIndexBuffer9** ppIB, DWORD* pdwNumFaces, DWORD* pdwNumVertices,
                 DWORD* pdwNumIndices);
