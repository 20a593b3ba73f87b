// The end-to-end cases; each is one CTest test, chosen by name on the driver's command line.
#pragma once

// Start-up and the window as built.
void caseStartupNotice();
void caseMainWindow();
void caseFatalError();
void caseOutOfMemory();
void casePlantedLibraries();
void casePlantedPrograms();
void caseStartupAddress();

// Keyboard and closing.
void caseTabOrder();
void caseEnterAndSpace();
void caseEscCloses();
void caseCloseWays();

// The jobs and the page.
void caseMapJob();
void caseDeleteJob();
void caseDeleteWithoutRights();
void caseAddressChangedDuringDelete();
void caseUnsafeAddresses();
void caseAddFailures();
void caseIpHelperStopped();
void caseTypedAddresses();
void caseRefusedAddresses();
void caseRestartAfterJobs();
void caseChineseFolder();
void caseResponsiveDuringJob();
void casePageOpened();

// The boxes judged from the table read back, the firewall rule, ports held by others.
void caseDeleteFailures();
void caseUnchangedTable();
void caseFirewallRule();
void caseHeldPorts();

// Stress and faults.
void caseManyJobs();
void caseCloseDuringJobs();
void caseHangingCommand();
void caseThreeClicks();
void caseTwoCopies();
void caseKilledCopy();
