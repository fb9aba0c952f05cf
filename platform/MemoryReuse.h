#pragma once

namespace platform {

// Large tables (a search of many rows) are made again and again: the next one is filled while
// the last is still shown, then the last is freed. Left to itself the C library hands such
// blocks back to the system, and the next table gets fresh pages, one kernel fault each: that
// was most of the copy of 100,000 rows into a new table (19 ms, against 7 ms into memory used
// before). Called once at start: blocks up to 32 MiB come from the heap, and up to 128 MiB of
// freed heap stays in the process for the tables that follow.
void keepFreedMemoryForReuse();

} // namespace platform
