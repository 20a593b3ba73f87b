#include "engine/lead_bytes.h"

#include <gtest/gtest.h>

TEST(LeadBytes, GbkLeadBytesAre81ToFE) {
    EXPECT_FALSE(isGbkLeadByte(0x80));
    EXPECT_TRUE(isGbkLeadByte(0x81));
    EXPECT_TRUE(isGbkLeadByte(0xFE));
    EXPECT_FALSE(isGbkLeadByte(0xFF));
    EXPECT_FALSE(isGbkLeadByte('|'));
}
