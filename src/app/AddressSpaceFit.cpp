#include "app/AddressSpaceFit.h"

#include "platform/d3dx9/d3dx9.h"
#include "platform/win32/memory_status.h"
#include "render/AgentResources.h"
#include "render/FarAgents.h"

#include <algorithm>

namespace {

// What each agent's drawing maps at least: its instance record in the vertex
// buffer (a copy on the heap and the driver's store) and its matrix, colour
// and look in the per-instance arrays. A point buffer, made only while far
// agents are points, is left out: which drawing a flock gets is known only
// once the device is.
constexpr uint64_t kDrawingBytesPerAgent =
    2 * sizeof(InstanceData) + sizeof(D3DXMATRIX) + sizeof(D3DXCOLOR) + sizeof(AgentLook);

// What the device maps beyond the agents' drawing: the OpenGL driver and its
// rasteriser's threads, the window, the media and the text. Measured with
// llvmpipe as about 300 MB on 2 cores and 735 MB on 15; the least it could
// be, so that no run that fits is refused, and so the agents said to fit are
// the most that could.
constexpr uint64_t kDeviceBytes = uint64_t(256) << 20;

std::string Megabytes(uint64_t nBytes)
{
    return std::to_string((nBytes + (uint64_t(1) << 19)) >> 20) + " MB";
}

}  // namespace

uint64_t AvailableAddressSpace()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullAvailVirtual : UINT64_MAX;
}

std::string AddressSpaceShortfall(int32_t nAgents, uint64_t nAvailableBeforeFlock)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status) || nAgents <= 0)
        return {};
    const uint64_t nAgentCount = uint64_t(nAgents);
    nAvailableBeforeFlock = std::min(nAvailableBeforeFlock, status.ullTotalVirtual);
    const uint64_t nFlockBytes =
        nAvailableBeforeFlock > status.ullAvailVirtual ? nAvailableBeforeFlock - status.ullAvailVirtual : 0;
    const uint64_t nDrawingBytes = nAgentCount * kDrawingBytesPerAgent;
    if (status.ullAvailVirtual >= nDrawingBytes + kDeviceBytes)
        return {};
    const uint64_t nUsedBeforeFlock = status.ullTotalVirtual - nAvailableBeforeFlock;
    const uint64_t nNeeded = nUsedBeforeFlock + nFlockBytes + nDrawingBytes + kDeviceBytes;
    const uint64_t nBytesPerAgent = nFlockBytes / nAgentCount + kDrawingBytesPerAgent;
    const uint64_t nRoom = nAvailableBeforeFlock > kDeviceBytes ? nAvailableBeforeFlock - kDeviceBytes : 0;
    const uint64_t nAgentsThatFit = nRoom / nBytesPerAgent;
    const std::string limit = "the address-space limit of " + Megabytes(status.ullTotalVirtual);
    return "Out of memory: " + std::to_string(nAgents) + " agents need about " + Megabytes(nNeeded) +
           " of address space; " +
           (nAgentsThatFit > 0 ? limit + " fits at most about " + std::to_string(nAgentsThatFit) + " agents"
                               : limit + " leaves no room for the device");
}
