// The reference counting and device bookkeeping shared by every object the
// device creates: the object keeps its device alive, is counted by it while it
// lives, and is unbound from it before it goes away.
#pragma once

#include "platform/d3d9/d3d9_device.h"

template <class Interface>
class D3D9Object : public Interface
{
public:
    ULONG AddRef() override { return ++m_nRefs; }

    ULONG Release() override
    {
        const ULONG nRefs = --m_nRefs;
        if (nRefs == 0)
        {
            delete this;
        }
        return nRefs;
    }

protected:
    D3D9Object(D3D9Device* pDevice, bool bDefaultPool) : m_pDevice(pDevice), m_bDefaultPool(bDefaultPool)
    {
        m_pDevice->AddRef();
        m_pDevice->CountObjectCreated(m_bDefaultPool);
    }

    ~D3D9Object() override
    {
        m_pDevice->Unbind(static_cast<Interface*>(this));
        m_pDevice->CountObjectDestroyed(m_bDefaultPool);
        m_pDevice->Release();
    }

    D3D9Object(const D3D9Object&) = delete;
    D3D9Object& operator=(const D3D9Object&) = delete;

private:
    D3D9Device* m_pDevice;
    bool m_bDefaultPool;
    ULONG m_nRefs = 1;
};
