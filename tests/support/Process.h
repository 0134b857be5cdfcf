#pragma once
// Reading what a child process wrote into a pipe.
#include <string>

#include <unistd.h>

namespace quib::test {

// Everything that can be read from `fd` until its end; closes it.
inline std::string readAllAndClose(int fd)
{
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return out;
}

} // namespace quib::test
