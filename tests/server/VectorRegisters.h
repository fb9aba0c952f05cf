#pragma once

#include "VectorState.h"

#include <QSet>
#include <QString>

// Hashes a text with a seed, as every QHash keyed by texts does and so every lookup of the
// server's: on some CPUs that leaves the vector registers' upper halves in use. Whether they are
// in use afterwards; false where hashing leaves them as it found them (the tests then skip).
inline bool hashTextAsALookupDoes()
{
    QSet<QString> looked;
    looked.insert(QStringLiteral("STOK_STOKNO"));
    return VectorState::upperHalvesInUse() == std::optional<bool>(true);
}

inline constexpr const char *hashingLeavesRegistersClean =
    "string hashing leaves the vector registers as it found them on this machine";
