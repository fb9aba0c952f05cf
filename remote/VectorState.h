#pragma once

#include <optional>

// Qt's seeded hashing of strings (every QHash keyed by QString or QByteArray) runs AVX code on
// CPUs with VAES and leaves the upper halves of the vector registers in use. Until something
// clears them, every SSE instruction of that thread (all scalar floating point: SQLite's, the
// pricing, the row writer's) waits on the stale upper halves; writing row batches measured two
// to four times slower. Called after such lookups and at the head of long loops.
namespace VectorState {
// Clears the upper halves (vzeroupper); does nothing where the CPU or the system has no AVX.
void clearUpperHalves();
// Whether the upper halves are in use now; nothing where the CPU cannot tell (tests).
std::optional<bool> upperHalvesInUse();
} // namespace VectorState
