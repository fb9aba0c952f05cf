/*
 * Keeps a folder holding a self-made certificate authority and a server certificate signed by it,
 * making or remaking them with OpenSSL. ensure reads the authority and its key; a missing,
 * mismatched or soon-to-expire authority is replaced, and that always forces a new server
 * certificate. Otherwise the existing server certificate is kept when it and its key load, it
 * stays valid for 30 more days, it was signed by the authority and it names every wanted address.
 * New certificates are built by issue, extended by addExtension, signed by sign and written as PEM
 * through writeFile.
 */
#include "DemoCertificates.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <arpa/inet.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long caDays = 3650;
constexpr long serverDays = 825;
// A server certificate with fewer days than this left is issued again.
constexpr long renewBeforeDays = 30;

[[noreturn]] void fail(const char *what)
{
    throw std::runtime_error(std::string("TLS certificates: ") + what);
}

Key newKey()
{
    // Generates an elliptic-curve key on the named P-256 curve.
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key)
        fail("cannot make a key");
    return key;
}

void addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Tells OpenSSL which certificate is the issuer and which the subject, so key-identifier
    // extensions take the subject's key for "hash" and the issuer's for "keyid".
    X509V3_set_ctx(&ctx, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension || X509_add_ext(certificate, extension, -1) != 1)
        fail("cannot add an extension");
    X509_EXTENSION_free(extension);
}

// An unsigned certificate for `key` named `commonName`, valid from now for `days`, issued by
// `issuer` or, when none, by itself.
Certificate issue(EVP_PKEY *key, const char *commonName, long days, X509 *issuer)
{
    Certificate certificate(X509_new(), X509_free);
    X509 *c = certificate.get();
    // The field counts from 0, so 2 marks an X.509 v3 certificate, the version that carries
    // extensions.
    X509_set_version(c, 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // The 16 bytes are read as a big-endian number, so clearing the top bit of the first byte
    // keeps the ASN.1 INTEGER from turning negative.
    serial[0] &= 0x7F; // a positive serial number
    BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(c));
    BN_free(number);
    // Starts a minute in the past, so a client whose clock runs slightly behind still accepts a
    // freshly made certificate.
    X509_gmtime_adj(X509_getm_notBefore(c), -60);
    // e.g. 825 days gives 825 × 86,400 = 71,280,000 seconds after now.
    X509_gmtime_adj(X509_getm_notAfter(c), days * 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("Parvela"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // A self-issued certificate names itself as issuer; a leaf copies its authority's subject
    // name.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : c;
    addExtension(c, signer, NID_subject_key_identifier, "hash");
    addExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    return certificate;
}

void sign(X509 *certificate, EVP_PKEY *key)
{
    if (X509_sign(certificate, key, EVP_sha256()) <= 0)
        fail("cannot sign a certificate");
}

QByteArray pemOf(X509 *certificate)
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(length));
    BIO_free(bio);
    return out;
}

QByteArray pemOf(EVP_PKEY *key)
{
    BIO *bio = BIO_new(BIO_s_mem());
    // Written with no cipher and no passphrase, so the PEM holds the key in the clear.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(length));
    BIO_free(bio);
    return out;
}

// Written whole under a temporary name and renamed into place; keys for the owner only.
void writeFile(const QString &path, const QByteArray &bytes, bool secret)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot write into the certificate folder");
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit())
        fail("cannot write into the certificate folder");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, and the PEM readers then return null.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Certificate readCertificate(const QString &path)
{
    const QByteArray pem = readFile(path);
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    Certificate certificate(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr), X509_free);
    BIO_free(bio);
    return certificate;
}

Key readKey(const QString &path)
{
    const QByteArray pem = readFile(path);
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    Key key(PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
    BIO_free(bio);
    return key;
}

bool valid(X509 *certificate, long forDays)
{
    const time_t then = time(nullptr) + forDays * 24 * 3600;
    // True when notAfter lies after the moment `forDays` from now; e.g. 30 requires at least 30
    // more days of validity.
    return X509_cmp_time(X509_get0_notAfter(certificate), const_cast<time_t *>(&then)) > 0;
}

bool names(X509 *certificate, const QString &name)
{
    const QByteArray text = name.toUtf8();
    unsigned char buffer[16];
    // Text that parses as an IPv4 or IPv6 address is checked against IP entries, anything else
    // against DNS names; 16 bytes hold either form.
    const bool address = inet_pton(AF_INET, text.constData(), buffer) == 1 || inet_pton(AF_INET6, text.constData(), buffer) == 1;
    return address ? X509_check_ip_asc(certificate, text.constData(), 0) == 1
                   : X509_check_host(certificate, text.constData(), size_t(text.size()), 0, nullptr) == 1;
}

bool serverCertificateFits(const TlsFiles &files, X509 *ca, const QStringList &wanted)
{
    const Certificate leaf = readCertificate(files.serverCertificate);
    if (!leaf || !readKey(files.serverKey) || !valid(leaf.get(), renewBeforeDays))
        return false;
    // Checking the leaf's signature with the authority's public key rejects a leaf that a
    // different authority signed.
    if (X509_verify(leaf.get(), X509_get0_pubkey(ca)) != 1)
        return false;
    for (const QString &name : wanted) {
        if (!names(leaf.get(), name))
            return false;
    }
    return true;
}

QByteArray subjectAltNames(const QStringList &wanted)
{
    QStringList entries;
    for (const QString &name : wanted) {
        const QByteArray text = name.toUtf8();
        unsigned char buffer[16];
        const bool address = inet_pton(AF_INET, text.constData(), buffer) == 1 || inet_pton(AF_INET6, text.constData(), buffer) == 1;
        entries << (address ? QStringLiteral("IP:") : QStringLiteral("DNS:")) + name;
    }
    return entries.join(QLatin1Char(',')).toUtf8();
}

} // namespace

TlsFiles DemoCertificates::ensure(const QString &folder, const QStringList &wanted)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        fail("cannot create the certificate folder");
    const QDir dir(folder);
    const TlsFiles files{dir.filePath(QStringLiteral("ca.pem")), dir.filePath(QStringLiteral("server.pem")),
                         dir.filePath(QStringLiteral("server-key.pem"))};
    const QString caKeyPath = dir.filePath(QStringLiteral("ca-key.pem"));

    Certificate ca = readCertificate(files.caCertificate);
    Key caKey = readKey(caKeyPath);
    // Requiring serverDays of life left means a server certificate issued now, valid for
    // serverDays, never outlives its authority.
    if (!ca || !caKey || !valid(ca.get(), serverDays) || X509_check_private_key(ca.get(), caKey.get()) != 1) {
        caKey = newKey();
        ca = issue(caKey.get(), "Parvela Demo CA", caDays, nullptr);
        // pathlen:0 lets this authority sign end certificates only, never further authorities.
        addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        sign(ca.get(), caKey.get());
        writeFile(caKeyPath, pemOf(caKey.get()), true);
        writeFile(files.caCertificate, pemOf(ca.get()), false);
    } else if (serverCertificateFits(files, ca.get(), wanted)) {
        return files;
    }

    Key key = newKey();
    // The first wanted name becomes the common name, or localhost when the list is empty.
    const QByteArray commonName = wanted.value(0, QStringLiteral("localhost")).toUtf8();
    Certificate leaf = issue(key.get(), commonName.constData(), serverDays, ca.get());
    addExtension(leaf.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(leaf.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(leaf.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    addExtension(leaf.get(), ca.get(), NID_subject_alt_name, subjectAltNames(wanted).constData());
    sign(leaf.get(), caKey.get());
    writeFile(files.serverKey, pemOf(key.get()), true);
    // The leaf comes first and the authority after it, so one file holds the whole chain.
    writeFile(files.serverCertificate, pemOf(leaf.get()) + pemOf(ca.get()), false);
    return files;
}
