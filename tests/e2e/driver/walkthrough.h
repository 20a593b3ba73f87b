// e2e_driver walkthrough <program> <folder>: the program's main job as a user does it, with
// a screenshot of each step that shows something; what scripts/run.sh runs when there is no
// screen to work the program on by hand.
#pragma once

#include <string>

// Returns 0 when every step went as expected; otherwise 1, naming the step that did not.
int runWalkthrough(const std::string& shotFolder);
