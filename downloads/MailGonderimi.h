#pragma once

#include <QString>

class DSConnection;

// Hands one mail to the order server, which delivers it: checks `con` (showing the connection
// message when the server cannot be reached), fetches the customer data the server holds for
// this workstation and sends it with the subject and the body (a comma text) through
// MailGonserCariNormal. Meant for a worker; uses nothing but its arguments. False when the
// send failed, for whatever reason (no customer record included).
bool MailGonder(DSConnection &con, const QString &baslik, const QString &konu);
