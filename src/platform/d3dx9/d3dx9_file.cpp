#include "platform/d3dx9/d3dx9_file.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/win32/wide_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

std::string PathFromWide(LPCWSTR pPath)
{
    std::string path = Utf8FromWide(pPath ? pPath : L"");
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    return path;
}

HRESULT ReadWholeFile(const std::string& path, size_t nMaxBytes, std::string* pContents, std::string* pReason)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
    {
        *pReason = std::string("cannot open: ") + std::strerror(errno);
        return D3DXERR_FILENOTFOUND;
    }
    pContents->clear();
    char buffer[65536];
    size_t nRead;
    while ((nRead = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0)
    {
        if (pContents->size() + nRead > nMaxBytes)
        {
            *pReason = "larger than " + std::to_string(nMaxBytes) + " bytes";
            return D3DXERR_INVALIDDATA;
        }
        pContents->append(buffer, nRead);
    }
    if (std::ferror(file.get()))
    {
        *pReason = std::string("cannot read: ") + std::strerror(errno);
        return E_FAIL;
    }
    return S_OK;
}
