/*
 * Closes a descriptor at most once: it becomes -1 even when close fails, so repeating returns ok.
 */
#include "platform/port_descriptor.h"

#include <unistd.h>

#include "platform/printer_port.h"

namespace taxameter {

unsigned closePortDescriptor(int& fd) {
    if (fd < 0) return portStatus::ok;
    const int closed = ::close(fd);
    fd = -1;
    return closed == 0 ? portStatus::ok : portStatus::ioError;
}

}  // namespace taxameter
