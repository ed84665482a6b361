// A restore, or the start-up recovery of an interrupted one, run as a process of its own so
// that BackupTest can kill it at any system call and look at what it left behind.
//   RestoreProcess restore <data folder> <chosen .fdb>   (keeps the current password)
//   RestoreProcess recover <data folder>
// Exit code 0 when the routine succeeded, 2 when it reported a failure, 3 for wrong arguments.
#include "base/Settings.h"
#include "config/Backup.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString error;
    if (args.size() == 4 && args.at(1) == u"restore") {
        Settings settings;
        leseconfig(settings, args.at(2), -1);
        error = Backup::restoreBackup(args.at(2), args.at(3), true, settings, {}, {}).text();
    } else if (args.size() == 3 && args.at(1) == u"recover") {
        error = Backup::finishInterruptedRestore(args.at(2)).text();
    } else {
        return 3;
    }
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return error.isEmpty() ? 0 : 2;
}
