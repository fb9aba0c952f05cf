#pragma once

// Bounds on what one connection may ask of the server, checked before a method runs.
namespace RequestLimits {
// Commands a connection may prepare; a client prepares each method once.
constexpr int maxPreparedHandles = 256;
// Characters of one text argument; the longest real field (a note) is far shorter.
constexpr int maxTextLength = 4000;
// Characters of a text that carries a list, one entry a line (codes to match, basket lines: at
// most a thousand entries of a few dozen characters), for the methods that take one.
constexpr int maxListTextLength = 96 * 1024;
// Bytes of one object argument (a login record is about 1 KiB).
constexpr int maxObjectBytes = 64 * 1024;
} // namespace RequestLimits
