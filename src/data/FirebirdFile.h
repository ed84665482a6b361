#pragma once

#include "base/Outcome.h"

#include <QString>

// Creating a database file needs the Firebird client library directly: Qt's driver can
// only open databases that exist. Besides FbClient (bulk work on an open connection), this
// is the only place that talks to the client API.
namespace FirebirdFile {

// Creates an empty local database at path (embedded engine, default character set UTF8).
// A failure carries the client's error text.
Outcome<> create(const QString &path);

} // namespace FirebirdFile
