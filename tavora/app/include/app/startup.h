// The program's entry, which main() hands its arguments to.
#pragma once

// Start-up, the event loop and shut-down; returns the exit code. argc is main's own.
int tavoraMain(int &argc, char **argv);
