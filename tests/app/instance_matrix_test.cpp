// The world matrix the frame move makes for each agent: its x axis along the
// heading, y along the up vector kept at right angles to it, z along the side,
// placed at the agent's position.
#include "app/AgentRenderer.h"
#include "case_name.h"
#include "foundation/Vector3.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rows = std::array<std::array<float, 4>, 4>;

struct InstanceMatrixCase
{
    const char* szName;
    Vector3 vHeading;
    Vector3 vPosition;
    Rows expected;
};

void PrintTo(const InstanceMatrixCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

class InstanceMatrixRows : public testing::TestWithParam<InstanceMatrixCase>
{
};

TEST_P(InstanceMatrixRows, AreHeadingUpSideAndPosition)
{
    const InstanceMatrixCase& c = GetParam();
    const D3DXMATRIX m = InstanceMatrix(c.vHeading, c.vPosition);

    for (int nRow = 0; nRow < 4; ++nRow)
        for (int nColumn = 0; nColumn < 4; ++nColumn)
            EXPECT_FLOAT_EQ(m.m[nRow][nColumn], c.expected[nRow][nColumn]) << "row " << nRow << ", column " << nColumn;
}

INSTANTIATE_TEST_SUITE_P(
    , InstanceMatrixRows,
    testing::Values(InstanceMatrixCase{"AlongXAtOriginIsIdentity", Vector3(1, 0, 0), Vector3(0, 0, 0),
                                       Rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}},
                    InstanceMatrixCase{"AlongZTurnsSideToMinusX", Vector3(0, 0, 1), Vector3(0, 0, 0),
                                       Rows{{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}}},
                    // Normalising the zero side vector gives zero: the agent is drawn
                    // flattened, and nothing divides by zero.
                    InstanceMatrixCase{"ZeroHeadingKeepsPosition", Vector3(0, 0, 0), Vector3(3, -4, 5),
                                       Rows{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, -4, 5, 1}}}},
                    InstanceMatrixCase{"StraightUpHasNoSide", Vector3(0, 1, 0), Vector3(7, 8, 9),
                                       Rows{{{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {7, 8, 9, 1}}}}),
    CaseName());

}  // namespace
