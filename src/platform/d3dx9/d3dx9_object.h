// The reference counting of every D3DX object: it keeps the device it was made
// on alive, and the Release that drops the last reference destroys it.
#pragma once

#include "platform/d3d9/d3d9.h"

template <class Interface>
class D3DXObject : public Interface
{
public:
    ULONG AddRef() override { return ++m_nRefs; }

    ULONG Release() override
    {
        const ULONG nRefs = --m_nRefs;
        if (nRefs == 0)
            delete this;
        return nRefs;
    }

protected:
    explicit D3DXObject(IDirect3DDevice9* pDevice) : m_pDevice(pDevice) { m_pDevice->AddRef(); }
    ~D3DXObject() override { m_pDevice->Release(); }

    D3DXObject(const D3DXObject&) = delete;
    D3DXObject& operator=(const D3DXObject&) = delete;

    IDirect3DDevice9* m_pDevice;

private:
    ULONG m_nRefs = 1;
};
