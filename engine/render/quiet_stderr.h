#pragma once
// The system libraries SDL loads while it probes for a display or a sound device
// (Wayland, ALSA, PulseAudio) print their own complaints on stderr when there is
// none. The player reports what it found itself, once, so it runs those probes with
// stderr sent to /dev/null.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

template <class Work>
void withStderrSilenced(Work work) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    work();
    std::fflush(stderr);
    if (saved >= 0) ::dup2(saved, STDERR_FILENO);
    for (int fd : {saved, null})
        if (fd >= 0) ::close(fd);
}

}  // namespace engine
