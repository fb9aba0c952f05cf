#pragma once

#include "PasswordHash.h"

#include <QList>
#include <QString>

#include <span>

// The demo's users, one of every type. Their passwords and workstation identifiers are made
// afresh for every demo store (see Credential), so nobody outside can guess them; the local
// workstation is registered for one of them.
namespace DemoUsers {
struct User
{
    const char *name;
    int type; // MusteriTipi
    int customer; // 0: chooses a customer
    int salesRep; // 0: none
    bool active;
    const char *role;
};
std::span<const User> all();

// What a demo user signs in with.
struct Credential
{
    QString user;
    QString password;
    QString workstation;
};
// Random passwords (12 characters) and workstation identifiers for every demo user.
QList<Credential> randomCredentials();
const Credential *find(const QList<Credential> &credentials, const QString &user);
// Writes the credentials, one user a line, to a file only its owner may read. Raises on failure.
void writeCredentialsFile(const QString &path, const QList<Credential> &credentials);
constexpr const char *defaultWorkstationUser = "BAYI";
} // namespace DemoUsers
