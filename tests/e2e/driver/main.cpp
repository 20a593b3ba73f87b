// e2e_driver <case> <program> [<code page>]: starts the program under test in a fresh
// folder, works it from outside as a user and Windows would, and exits 0 when every check
// held. With a code page, the case first checks that it runs under that ANSI code page.
// e2e_driver bench <program>: one run of the benchmark's figures.
// e2e_driver walkthrough <program> <folder>: the main job with screenshots in <folder>.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench.h"
#include "cases.h"
#include "checks.h"
#include "code_page.h"
#include "session.h"
#include "walkthrough.h"

namespace {

struct Case {
    const char* name;
    void (*run)();
};

const Case kCases[] = {
    {"startup_notice", caseStartupNotice},
    {"main_window", caseMainWindow},
    {"fatal_error", caseFatalError},
    {"out_of_memory", caseOutOfMemory},
    {"planted_libraries", casePlantedLibraries},
    {"planted_programs", casePlantedPrograms},
    {"tab_order", caseTabOrder},
    {"enter_and_space", caseEnterAndSpace},
    {"esc_closes", caseEscCloses},
    {"close_ways", caseCloseWays},
    {"map_job", caseMapJob},
    {"delete_job", caseDeleteJob},
    {"delete_without_rights", caseDeleteWithoutRights},
    {"address_changed_during_delete", caseAddressChangedDuringDelete},
    {"unsafe_addresses", caseUnsafeAddresses},
    {"add_failures", caseAddFailures},
    {"ip_helper_stopped", caseIpHelperStopped},
    {"startup_address", caseStartupAddress},
    {"typed_addresses", caseTypedAddresses},
    {"refused_addresses", caseRefusedAddresses},
    {"restart_after_jobs", caseRestartAfterJobs},
    {"chinese_folder", caseChineseFolder},
    {"responsive_during_job", caseResponsiveDuringJob},
    {"page_opened", casePageOpened},
    {"many_jobs", caseManyJobs},
    {"close_during_jobs", caseCloseDuringJobs},
    {"hanging_command", caseHangingCommand},
    {"three_clicks", caseThreeClicks},
    {"two_copies", caseTwoCopies},
    {"killed_copy", caseKilledCopy},
    {"delete_failures", caseDeleteFailures},
    {"unchanged_table", caseUnchangedTable},
    {"firewall_rule", caseFirewallRule},
    {"held_ports", caseHeldPorts},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "walkthrough") == 0) {
        setProgramPath(argv[2]);
        return runWalkthrough(argv[3]);
    }
    if (argc != 3 && argc != 4) {
        std::printf(
            "usage: e2e_driver <case> <program.exe> [<ANSI code page>]\n"
            "       e2e_driver bench <program.exe>\n"
            "       e2e_driver code_page <ANSI code page>   (checks the code page only)\n"
            "       e2e_driver walkthrough <program.exe> <folder>\ncases:");
        for (const Case& c : kCases) {
            std::printf(" %s", c.name);
        }
        std::printf("\n");
        return 2;
    }
    if (std::strcmp(argv[1], "code_page") == 0) {
        return expectCodePage(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))) ? 0 : 1;
    }
    setProgramPath(argv[2]);
    if (std::strcmp(argv[1], "bench") == 0) {
        return runBenchmark();
    }
    for (const Case& c : kCases) {
        if (std::strcmp(c.name, argv[1]) == 0) {
            note("case %s", c.name);
            if (argc == 4 && !expectCodePage(static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)))) {
                std::printf("FAILED %s\n", c.name);
                return 1;
            }
            c.run();
            std::printf("%s %s\n", anyCheckFailed() ? "FAILED" : "passed", c.name);
            return anyCheckFailed() ? 1 : 0;
        }
    }
    std::printf("unknown case %s\n", argv[1]);
    return 2;
}
