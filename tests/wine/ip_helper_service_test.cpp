// The read of the IP Helper service's state, against a stand-in service of that name
// made in the test prefix: stopped while it exists, unknown once it is gone.
#include "engine/win32/ip_helper_service.h"

#include <gtest/gtest.h>

#include "ip_helper_standin.h"

TEST(IpHelperService, StoppedWhileTheServiceExistsUnknownOnceItIsGone) {
    ASSERT_TRUE(deleteIpHelperStandIn()) << "a service named iphlpsvc is left over and cannot be deleted";
    EXPECT_EQ(readIpHelperState(), ServiceState::Unknown);

    ASSERT_TRUE(createStoppedIpHelperStandIn());
    EXPECT_EQ(readIpHelperState(), ServiceState::NotRunning);

    ASSERT_TRUE(deleteIpHelperStandIn());
    EXPECT_EQ(readIpHelperState(), ServiceState::Unknown);
}
