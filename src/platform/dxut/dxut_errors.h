// The framework's own result codes, and the names by which every error report
// of the framework spells a result code.
#pragma once

#include "platform/win32/win32_types.h"

#include <string>

constexpr uint32_t FACILITY_DXUT = 0x10;

constexpr HRESULT DXUTERR_NOCOMPATIBLEDEVICES = MakeHResult(1, FACILITY_DXUT, 0x0902);
constexpr HRESULT DXUTERR_MEDIANOTFOUND = MakeHResult(1, FACILITY_DXUT, 0x0903);
constexpr HRESULT DXUTERR_NONZEROREFCOUNT = MakeHResult(1, FACILITY_DXUT, 0x0904);
constexpr HRESULT DXUTERR_CREATINGDEVICE = MakeHResult(1, FACILITY_DXUT, 0x0905);
constexpr HRESULT DXUTERR_RESETTINGDEVICE = MakeHResult(1, FACILITY_DXUT, 0x0906);
constexpr HRESULT DXUTERR_CREATINGDEVICEOBJECTS = MakeHResult(1, FACILITY_DXUT, 0x0907);
constexpr HRESULT DXUTERR_RESETTINGDEVICEOBJECTS = MakeHResult(1, FACILITY_DXUT, 0x0908);

// "NAME (0x8876086C)" for a known code, "0x80001234" otherwise.
std::string DXUTDescribeHResult(HRESULT hr);
