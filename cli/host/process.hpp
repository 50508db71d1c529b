// What the process needs from its host before a run begins.
#pragma once

// Sets the process up so that every failure comes back as a value the run
// can report: a write into a closed pipe must fail, not end the process.
void prepare_process();
