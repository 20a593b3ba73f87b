// The boxes that end a mapping job or refuse its address, each on a thread of its own.
#pragma once

#include "engine/mapping_jobs.h"

// Shows the box (one OK button, its icon, task-modal, no owner) on a new thread and returns
// at once. That thread owns no window, so nothing is disabled: the main window stays usable
// and the next job runs while the box stands, as long as the operator leaves it there.
// Where no thread can be made, the box is shown on the calling thread instead.
void showJobBox(const JobBox& box);
