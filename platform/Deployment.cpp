/*
 * Resolves each installation setting through a fixed order: the environment variable, then the
 * personal INI file, then the system INI file, then the built-in default. The first non-empty
 * trimmed text wins. Setting pairs the variable name with its INI key, and its path flag asks for
 * a file value to be made absolute. address() also strips trailing slashes.
 */
#include "platform/Deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtGlobal>

namespace platform {

namespace {

struct Setting
{
    const char *variable;
    const char *key;
    // Only values read from a file are resolved against that file's folder; environment values
    // stay as given.
    bool path = false;
};

// The text a file gives for the key, trimmed; a value with commas is read back whole.
QString fileValue(const QString &file, const Setting &setting)
{
    // A missing file gives empty text, so the next weaker source is consulted.
    if (!QFileInfo::exists(file))
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant raw = settings.value(QLatin1String(setting.key));
    // QSettings splits an unquoted value at its commas, and joining restores text such as "a,b" as
    // written.
    const QString text = (raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(',')) : raw.toString()).trimmed();
    if (text.isEmpty() || !setting.path)
        return text;
    // For example, "certs/ca.pem" in /etc/parvela/parvela.conf becomes /etc/parvela/certs/ca.pem.
    return QFileInfo(file).absoluteDir().absoluteFilePath(text);
}

// The strongest non-empty value: environment, personal file, system file, built-in default.
QString value(const Setting &setting, const QString &fallback)
{
    // A variable holding only spaces counts as unset.
    QString text = qEnvironmentVariable(setting.variable).trimmed();
    if (text.isEmpty())
        text = fileValue(Deployment::userSettingsFile(), setting);
    if (text.isEmpty())
        text = fileValue(Deployment::systemSettingsFile(), setting);
    return text.isEmpty() ? fallback : text;
}

QString address(const Setting &setting, const QString &fallback)
{
    QString text = value(setting, fallback);
    // Every trailing slash goes, so a value ending in "//" loses both.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString Deployment::systemSettingsFile()
{
    const QString named = qEnvironmentVariable("PARVELA_SYSTEM_CONFIG").trimmed();
    return named.isEmpty() ? QStringLiteral("/etc/parvela/parvela.conf") : named;
}

QString Deployment::userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/parvela/parvela.conf");
}

QString Deployment::updateBaseUrl()
{
    return address({"PARVELA_UPDATE_URL", "update-url"}, QStringLiteral("http://www.parvela.com.tr"));
}

QString Deployment::publicAddressUrl()
{
    return address({"PARVELA_PUBLIC_IP_URL", "public-ip-url"}, QStringLiteral("http://api.ipify.org"));
}

QString Deployment::lanServerAddress()
{
    return value({"PARVELA_LAN_SERVER", "lan-server"}, QStringLiteral("192.168.1.2"));
}

quint16 Deployment::serverPort()
{
    constexpr quint16 fallback = 9090;
    bool ok = false;
    const uint port = value({"PARVELA_SERVER_PORT", "server-port"}, QString()).toUInt(&ok);
    // For example, "70000", "0" or "abc" all give 9090.
    return ok && port > 0 && port <= 65535 ? quint16(port) : fallback;
}

QString Deployment::webSite()
{
    return address({"PARVELA_WEB_SITE", "web-site"}, QStringLiteral("http://www.parvela.com.tr"));
}

QString Deployment::serverCaFile()
{
    return value({"PARVELA_SERVER_CA", "server-ca", true}, QString());
}

QString Deployment::serverPinnedCertificate()
{
    return value({"PARVELA_SERVER_PIN", "server-pin", true}, QString());
}

QString Deployment::serverName()
{
    return value({"PARVELA_SERVER_NAME", "server-name"}, QString());
}

QStringList Deployment::pluginFolders()
{
    QStringList folders;
    // Taken untrimmed, unlike the settings; an empty variable adds no folder.
    const QString chosen = qEnvironmentVariable("PARVELA_EKLENTI_DIZINI");
    if (!chosen.isEmpty())
        folders.append(chosen);
    // Relative to the folder of the running executable, not the working directory.
    folders.append(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/parvela")));
    return folders;
}

bool Deployment::plainServerConnection()
{
    // Only the exact text "1" turns it on; "true" or "yes" do not.
    return value({"PARVELA_SERVER_PLAIN", "server-plain"}, QString()) == QLatin1String("1");
}

} // namespace platform
