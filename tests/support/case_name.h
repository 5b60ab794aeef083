// The name gtest gives each row of a table of cases in a parameterised test:
// the row's szName, so that a failing row reads as its case and a filter can
// pick it out.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct CaseName
{
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.szName;
    }
};
