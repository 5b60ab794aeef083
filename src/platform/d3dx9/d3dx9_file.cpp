/*
 * Prepares and reads the files the loaders ask for: a wide path becomes a UTF-8 one with slashes,
 * and the outcome of a read becomes one HRESULT with its reason.
 */
#include "platform/d3dx9/d3dx9_file.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/files/regular_file.h"
#include "platform/win32/wide_text.h"

std::string PathFromWide(LPCWSTR pPath)
{
    // A null path becomes an empty one rather than reaching the converter.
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
    const FileReadStatus status = ReadRegularFile(path, nMaxBytes, pContents);
    *pReason = status.reason;
    switch (status.error)
    {
    case FileReadError::None: return S_OK;
    // Nothing there that could be a media file, as the media search sees it.
    case FileReadError::Missing:
    case FileReadError::CannotOpen:
    case FileReadError::NotRegular: return D3DXERR_FILENOTFOUND;
    case FileReadError::TooLarge: return D3DXERR_INVALIDDATA;
    case FileReadError::CannotRead: return E_FAIL;
    }
    // Reached only if status.error matches no case above.
    return E_FAIL;
}
