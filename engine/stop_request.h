#pragma once
// A process-wide request to stop, as a signal makes it: set from a signal handler, read by
// the checkpoints of a run and by the writing of its files, so that a stop that arrives while
// a result is written still leaves no output behind.

// Asks the process to stop; `signal` says why. Async-signal-safe. 0 withdraws the request
// (for tests).
void RequestStop(int signal);

// The signal that asked to stop, 0 while none did.
int StopRequest();
