// The mapping jobs of this copy of the program: queued at the click, run one at a time in
// click order by one worker thread, each ended by its box on a thread of its own.
#pragma once

// On the window's thread, at the click. Reads and judges the node address box: a refused
// address gets its box and no job; an accepted one queues a map job with its own copy of
// the address, so that later edits of the box change nothing for it. Returns at once.
void startMapJob();

// Queues a delete job. Returns at once.
void startDeleteJob();
