/*
 * Repeats pread until the whole range is in, since one call may return less than asked.
 */
#include "pngchunkio.h"

#include <cerrno>
#include <unistd.h>

bool PngChunkIo::readAt(int descriptor, qint64 offset, char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got =
                ::pread(descriptor, data + done, size_t(size - done), off_t(offset + done));
        // Interrupted by a signal before any byte arrived: ask again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}
