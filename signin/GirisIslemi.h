#pragma once

// What the login window hands a sign-in attempt to: the address look-ups, the server's answer and
// the windows that follow it. The window itself needs nothing of the network, so the program
// shows it before the code that talks to the servers is loaded (GirisAkisi implements this).
class GirisIslemi
{
public:
    virtual ~GirisIslemi() = default;
    // The window has begun an attempt (its button is disabled, the busy indicator shows).
    virtual void basla() = 0;
    // The window is being closed without a result: stop what still runs.
    virtual void iptal() = 0;
};
