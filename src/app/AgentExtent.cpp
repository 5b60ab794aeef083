/*
 * Reduces the pieces to one sphere: sums and counts give the mean, and the largest squared
 * distance, taken from the reference, is carried over to the mean by the triangle inequality.
 */
#include "app/AgentExtent.h"

#include <algorithm>
#include <cmath>

AgentExtent MergeExtentPieces(const AgentExtentPiece* pPieces, size_t nPieces, const Vector3& vReference)
{
    // Summed in double: a million positions of the world's size would lose
    // the mean's last units in float.
    double sum[3] = {0.0, 0.0, 0.0};
    uint64_t nCount = 0;
    float fFarthestSq = 0.0f;
    for (size_t nPiece = 0; nPiece < nPieces; ++nPiece)
    {
        const AgentExtentPiece& piece = pPieces[nPiece];
        sum[0] += piece.vSum.x;
        sum[1] += piece.vSum.y;
        sum[2] += piece.vSum.z;
        nCount += piece.nCount;
        fFarthestSq = std::max(fFarthestSq, piece.fFarthestSq);
    }
    AgentExtent extent;
    // With no agent counted the extent goes back as constructed, which also keeps the divisions
    // below from a zero count.
    if (nCount == 0)
        return extent;
    const Vector3 vMean(static_cast<float>(sum[0] / double(nCount)), static_cast<float>(sum[1] / double(nCount)),
                        static_cast<float>(sum[2] / double(nCount)));
    extent.vCentre = vMean;
    // A farthest agent 5 units from the reference and a mean 1 unit from it give a radius of 6.
    extent.fRadius = std::sqrt(fFarthestSq) + (vMean - vReference).Length();
    extent.bKnown = true;
    return extent;
}
