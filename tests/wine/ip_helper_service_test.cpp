// The IP Helper service as the jobs read it, against stand-in services of that name made in
// the test prefix: one that stays stopped, one that runs in a process of its own.
#include "engine/win32/ip_helper_service.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/win32/port_listeners.h"
#include "ip_helper_standin.h"
#include "standin_files.h"

TEST(IpHelperService, StoppedWhileTheServiceExistsUnknownOnceItIsGone) {
    ASSERT_TRUE(deleteIpHelperStandIn()) << "a service named iphlpsvc is left over and cannot be deleted";
    EXPECT_EQ(readIpHelperState(), ServiceState::Unknown);
    EXPECT_EQ(findIpHelperProcess(), 0u);

    ASSERT_TRUE(createStoppedIpHelperStandIn());
    EXPECT_EQ(readIpHelperState(), ServiceState::NotRunning);
    EXPECT_EQ(findIpHelperProcess(), 0u);

    ASSERT_TRUE(deleteIpHelperStandIn());
    EXPECT_EQ(readIpHelperState(), ServiceState::Unknown);
}

TEST(IpHelperService, TheRunningServiceIsFoundInItsOwnProcess) {
    ASSERT_TRUE(deleteIpHelperStandIn());
    // The service program lies beside the test program.
    const unsigned long started =
        startRunningIpHelperStandIn((ownFolder() + "\\ip_helper_service.exe").c_str());
    const ServiceState state = readIpHelperState();
    const unsigned long found = findIpHelperProcess();
    const std::string name = processName(found);
    EXPECT_TRUE(deleteIpHelperStandIn());

    ASSERT_NE(started, 0u) << "the stand-in service did not start";
    EXPECT_EQ(state, ServiceState::Running);
    EXPECT_EQ(found, started);
    EXPECT_NE(found, GetCurrentProcessId());
    EXPECT_EQ(name, "ip_helper_service.exe");
}
