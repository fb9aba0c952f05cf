#pragma once

#include "OrderServer.h"

#include <QString>
#include <QStringList>

// The command line of parvela-order-server over its settings file (--config; by default
// /etc/parvela/order-server.conf when it exists). The file's keys are the long option names and
// a flag is set there with "true"; an option on the command line wins over the file, which wins
// over the built-in default.
struct ServerOptions
{
    OrderServer::Config server;
    bool demo = false;
    int stockCount = 20000;
    int customerCount = 60;
    quint32 seed = 27;
    QString workstationId; // registered for workstationUser; with --demo the local one by default
    QString workstationUser;
    QString configFile; // the settings file that was read; empty when none
    // --copy-into: the PostgreSQL database the SQLite --db is copied into (then the program ends).
    QString copyInto;

    // Parses the arguments (program name first). On a usage error returns false with `error` set.
    static bool parse(const QStringList &arguments, ServerOptions &out, QString &error);
    static QString defaultDatabasePath();
    static QString defaultConfigFile();
};
