#include "data/FirebirdFile.h"

#include <QFile>

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace FirebirdFile {

namespace {

QString clientError(const ISC_STATUS *status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor))
        lines.append(QString::fromLocal8Bit(buffer));
    return lines.join(u'\n');
}

} // namespace

Outcome<> create(const QString &path)
{
    // The path becomes a string literal of the statement: double its quotes so that no
    // folder name can change what the statement does.
    QByteArray quoted = QFile::encodeName(path);
    quoted.replace('\'', "''");
    const QByteArray statement =
        "CREATE DATABASE '" + quoted + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";

    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    isc_tr_handle transaction = 0;
    if (isc_dsql_execute_immediate(status, &db, &transaction, 0, statement.constData(), SQL_DIALECT_V6, nullptr))
        return Outcome<>::failure(QString(), clientError(status));
    isc_detach_database(status, &db);
    return {};
}

} // namespace FirebirdFile
