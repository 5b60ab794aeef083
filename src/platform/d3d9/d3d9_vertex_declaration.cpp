/*
 * Moves the element list it is given into the object, stored as passed.
 */
#include "platform/d3d9/d3d9_vertex_declaration.h"

#include <utility>

D3D9VertexDeclaration::D3D9VertexDeclaration(D3D9Device* pDevice, std::vector<D3DVERTEXELEMENT9> elements)
    : D3D9Object(pDevice, false), m_elements(std::move(elements))
{
}
