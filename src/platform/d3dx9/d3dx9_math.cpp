#include "platform/d3dx9/d3dx9_math.h"

namespace {
DWORD ChannelToByte(FLOAT fChannel)
{
    if (fChannel >= 1.0f)
        return 0xFF;
    if (fChannel <= 0.0f)
        return 0;
    return static_cast<DWORD>(fChannel * 255.0f + 0.5f);
}
}

D3DXCOLOR::operator DWORD() const
{
    return (ChannelToByte(a) << 24) | (ChannelToByte(r) << 16) | (ChannelToByte(g) << 8) | ChannelToByte(b);
}
