// A vertex declaration: the elements it was created with, checked once.
#pragma once

#include "platform/d3d9/d3d9_object.h"

#include <vector>

class D3D9VertexDeclaration final : public D3D9Object<IDirect3DVertexDeclaration9>
{
public:
    D3D9VertexDeclaration(D3D9Device* pDevice, std::vector<D3DVERTEXELEMENT9> elements);

    // The elements, end marker excluded.
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_elements; }

private:
    std::vector<D3DVERTEXELEMENT9> m_elements;
};
