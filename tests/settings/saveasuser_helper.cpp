// Helper of tst_xmlpartner_save: one save, as whichever user runs it (the
// test starts it as an ordinary user through setpriv). Loads FILE with the
// root element "cfg", writes VALUE at element "a" and saves.
//
// Output: "init=<0|1>", "flush=<0|1>" and the file's inode number before and
// right after the save (the destructor saves again, and a file system may
// give a freed inode number to the next new file). Exit status 0 when it ran.

#include "xmlpartner.h"

#include <QString>

#include <cstdio>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE VALUE\n", argv[0]);
        return 2;
    }
    const auto inode = [file = argv[1]]() {
        struct stat st;
        return ::stat(file, &st) == 0 ? (unsigned long long)st.st_ino : 0ULL;
    };
    std::printf("inode.before=%llu\n", inode());
    XmlPartner partner;
    const bool loaded = partner.Initialize(QString::fromLocal8Bit(argv[1]), QStringLiteral("cfg"),
                                           /*readOnly=*/false);
    std::printf("init=%d\n", loaded ? 1 : 0);
    const bool written = partner.WriteConfig(QStringLiteral("a"), QString::fromLocal8Bit(argv[2]));
    std::printf("flush=%d\n", written && partner.Flush() ? 1 : 0);
    std::printf("inode.flushed=%llu\n", inode());
    return 0;
}
