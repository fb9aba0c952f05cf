#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Where this installation finds its servers. Each value has a built-in default, which a
// distributor replaces for every dealer in the system settings file, a user in the personal
// settings file, and the run script and the tests through an environment variable. The
// environment wins over the personal file, which wins over the system file. Addresses come
// without a trailing slash.
//
// The files are INI files with one key per value (named beside each function):
//   system:   /etc/parvela/parvela.conf (PARVELA_SYSTEM_CONFIG names another file)
//   personal: parvela/parvela.conf in the user's configuration folder (~/.config)
// A relative certificate path in a file is taken from that file's folder.
class Deployment
{
public:
    // Vendor's update web server: address file and installer (PARVELA_UPDATE_URL, update-url).
    static QString updateBaseUrl();
    // Service answering with the caller's public address as plain text (PARVELA_PUBLIC_IP_URL,
    // public-ip-url).
    static QString publicAddressUrl();
    // Order server address used inside the vendor's own network (PARVELA_LAN_SERVER, lan-server).
    static QString lanServerAddress();
    // Order server TCP port (PARVELA_SERVER_PORT, server-port).
    static quint16 serverPort();
    // Product web site: home page and payment page (PARVELA_WEB_SITE, web-site).
    static QString webSite();
    // PEM file of the authorities whose certificates the order server may show
    // (PARVELA_SERVER_CA, server-ca); empty means the system's trusted authorities.
    static QString serverCaFile();
    // PEM file of the one certificate the order server must show (PARVELA_SERVER_PIN,
    // server-pin); when set it replaces the authorities.
    static QString serverPinnedCertificate();
    // Host name (or address) the order server's certificate must carry, also sent as SNI
    // (PARVELA_SERVER_NAME, server-name); the client still dials the published address. Empty:
    // chosen by the trust (see serverCertificateName in remote/ServerChannel.h).
    static QString serverName();
    // The order server is spoken to without TLS (PARVELA_SERVER_PLAIN=1, server-plain=1);
    // honoured only for a server on this machine.
    static bool plainServerConnection();

    // Folders of the program's own plugins, searched in this order: PARVELA_EKLENTI_DIZINI when
    // set, then ../lib/parvela beside the program (where the package installs them).
    static QStringList pluginFolders();

    // The settings files, weakest first; either may be missing.
    static QString systemSettingsFile();
    static QString userSettingsFile();
};

} // namespace platform
