#include "platform/d3d9/d3d9_vertex_declaration.h"

#include "platform/d3d9/d3d9_log.h"

#include <algorithm>

D3D9VertexDeclaration::D3D9VertexDeclaration(D3D9Device* pDevice, std::vector<D3DVERTEXELEMENT9> elements)
    : D3D9Object(pDevice, false), m_elements(std::move(elements))
{
}

HRESULT D3D9VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* pElements, UINT* pNumElements)
{
    if (pNumElements == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "vertex declaration", "GetDeclaration without a count pointer");
    }
    *pNumElements = static_cast<UINT>(m_elements.size() + 1);
    if (pElements != nullptr)
    {
        std::copy(m_elements.begin(), m_elements.end(), pElements);
        pElements[m_elements.size()] = D3DDECL_END();
    }
    return S_OK;
}
