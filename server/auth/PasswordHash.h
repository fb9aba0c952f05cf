#pragma once

#include "ConcurrencyGate.h"

#include <QByteArray>
#include <QString>

// Passwords as Argon2id hashes in libsodium's self-describing text form ("$argon2id$v=19$...").
namespace PasswordHash {
struct Cost
{
    unsigned long long operations;
    size_t memoryBytes;

    // libsodium's interactive level: what a sign-in may spend.
    static Cost interactive();
    // The algorithm's floor, for throw-away stores (tests) that hash many passwords.
    static Cost minimal();
};

// Both wait for a turn at gate() first.
QString hash(const QString &password, Cost cost = Cost::interactive());
// Constant work whatever the answer; a stored value that is no hash never matches.
bool verify(const QString &stored, const QString &password);
// Every hashing and verification of the process passes here: each holds its memory cost
// (64 MiB at the interactive level) while it runs, so parallel sign-ins must not add up
// without bound. Two to four at once, as the processor allows.
ConcurrencyGate &gate();
bool isHash(const QString &stored);

// Unpredictable text of `bytes` random bytes, as lower-case hex (secrets, identifiers).
QString randomHex(int bytes);
} // namespace PasswordHash
