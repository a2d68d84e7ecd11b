// Helper of tst_xmlpartner_killedsave and of the save tests: one operation
// on FILE (root element "cfg") as whichever user runs it, between two marker
// writes to descriptor -1 that show in a system-call trace where the
// operation begins and ends. The destructor's own save is skipped: the
// process ends right after the operation.
//
//   FILE write VALUE   Initialize (writable), WriteConfig("a", VALUE), Flush
//   FILE reinit        ReInitialize(FILE) on a fresh object
//   FILE saves NAME N  N times on a fresh object: Initialize (writable),
//                      WriteConfig(NAME, "NAME-i"), Flush, for i from 0
//   FILE keeps NAME N  the same on one object, initialized once
//
// Output: "init=<0|1>" and "flush=<0|1>", "reinit=<0|1>", or "failed=<count>"
// with the first failure's reason on standard error.

#include "xmlpartner.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

void mark(const char *text)
{
    // Fails at once (EBADF); the trace shows it with its text.
    [[maybe_unused]] const ssize_t ignored = ::write(-1, text, std::strlen(text));
}

} // namespace

int main(int argc, char **argv)
{
    const bool write = argc == 4 && std::strcmp(argv[2], "write") == 0;
    const bool reinit = argc == 3 && std::strcmp(argv[2], "reinit") == 0;
    const bool fresh = argc == 5 && std::strcmp(argv[2], "saves") == 0;
    const bool kept = argc == 5 && std::strcmp(argv[2], "keeps") == 0;
    if (!write && !reinit && !fresh && !kept) {
        std::fprintf(stderr, "usage: %s FILE write VALUE | FILE reinit | FILE saves|keeps NAME N\n",
                     argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString root = QStringLiteral("cfg");
    if (fresh || kept) {
        int failed = 0;
        const int count = std::atoi(argv[4]);
        const QString name = QString::fromLocal8Bit(argv[3]);
        std::unique_ptr<XmlPartner> saver;
        bool loaded = false;
        for (int i = 0; i < count; ++i) {
            if (fresh || !saver) {
                saver = std::make_unique<XmlPartner>();
                loaded = saver->Initialize(file, root, /*readOnly=*/false);
            }
            const bool flushed = loaded
                    && saver->WriteConfig(name, QStringLiteral("%1-%2").arg(name).arg(i))
                    && saver->Flush();
            if (!flushed && failed++ == 0)
                std::fprintf(stderr, "save %d: %s\n", i,
                             loaded ? "Flush failed"
                                    : qPrintable(saver->InitializeVerdict().message));
        }
        std::printf("failed=%d\n", failed);
        std::fflush(stdout);
        std::_Exit(0);
    }
    XmlPartner partner;
    mark("suite-save-begin");
    if (write) {
        const bool loaded = partner.Initialize(file, root, /*readOnly=*/false);
        const bool flushed =
                partner.WriteConfig(QStringLiteral("a"), QString::fromLocal8Bit(argv[3]))
                && partner.Flush();
        mark("suite-save-end");
        std::printf("init=%d\nflush=%d\n", loaded ? 1 : 0, flushed ? 1 : 0);
    } else {
        const bool done = partner.ReInitialize(file, root);
        mark("suite-save-end");
        std::printf("reinit=%d\n", done ? 1 : 0);
    }
    std::fflush(stdout);
    std::_Exit(0); // without the destructor's save
}
