// The faults of reading and writing files that no errno says; they sit beside the errnos the readers and
// the writer give, so they are below zero.
#pragma once

constexpr int notRegularFile = -1; // a device, a FIFO or a socket has the name
constexpr int everyNameTaken = -2; // the name and all its numbered copies are taken
