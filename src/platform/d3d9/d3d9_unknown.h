// The reference counting every device object offers: AddRef keeps an object
// alive, the Release that drops the last reference destroys it.
#pragma once

#include "platform/win32/win32_types.h"

struct IUnknown
{
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
