#pragma once
// The file descriptor behind the file and device printer ports.
namespace taxameter {

// Closes `fd` if it is open and marks it closed; a failing close (the last
// bytes did not reach the file) is an I/O error.
unsigned closePortDescriptor(int& fd);

}  // namespace taxameter
