// Names each row of a value-parameterized GoogleTest table after its Name
// field, so that every row is reported, and can be run, alone: "read hit M"
// runs as --gtest_filter='*/read_hit_M'.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        std::string name;
        bool gap = false;
        for (const char c : std::string(info.param.Name)) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                if (gap && !name.empty()) {
                    name += '_';
                }
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name;
    }
};
