// Releases a held interface and forgets it; a null pointer is left alone.
#pragma once

template <typename T>
void SafeRelease(T*& pObject)
{
    if (pObject)
    {
        pObject->Release();
        pObject = nullptr;
    }
}
