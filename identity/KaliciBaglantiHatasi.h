#pragma once

#include <QString>

// Mixed into an open error that trying again cannot mend (the server's identity was refused).
// The connection check stops at once: with its message shown it shows this text instead of the
// general one, otherwise it lets the error go on to the caller, which reports it with its text.
class KaliciBaglantiHatasi
{
public:
    virtual ~KaliciBaglantiHatasi() = default;
    virtual QString kullaniciMetni() const = 0;
};
