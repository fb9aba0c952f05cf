/*
 * Tests platform::Workstation's machine queries against fake sysfs and udev trees, built in a
 * fresh temporary directory for each test. build() turns short entries into files, folders and
 * symbolic links, and workstation() points a Workstation's sources at the tree's sys and udev
 * folders. The cases cover which disk's serial is chosen, the order of network adapters, and an
 * identifier from BilgisayarIdAl that must not move when virtual adapters or USB disks appear.
 * Further cases check host-name truncation and local-address lookup through injected functions,
 * and one slot queries the real machine.
 */
#include "platform/Workstation.h"
#include "identity/WorkstationIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The machine queries read sysfs and the udev database; here they read fake trees.
class TestWorkstation : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    // Parent folders are made first. Opening WriteOnly truncates, so a later build can replace a
    // file from an earlier one.
    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = m_root->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void mkdir(const QString &relative) { QVERIFY(QDir().mkpath(m_root->filePath(relative))); }

    // Only the two roots are set; every other source keeps the value a default Sources has.
    platform::Workstation workstation() const
    {
        platform::Workstation::Sources sources;
        sources.sysRoot = m_root->filePath(QStringLiteral("sys"));
        sources.udevDataRoot = m_root->filePath(QStringLiteral("udev"));
        return platform::Workstation(sources);
    }

    void link(const QString &relative, const QString &target)
    {
        const QString path = m_root->filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::link(target, path) creates the link at path. A relative target such as
        // "../devices/..." is resolved from the link's own folder, as in /sys/block.
        QVERIFY(QFile::link(target, path));
    }

    // Lays out a tree from "path=content" entries; a path ending in "/" is a directory and
    // "path -> target" a symbolic link, as the entries of /sys/block are.
    void build(const QStringList &entries)
    {
        static const QString arrow = QStringLiteral(" -> ");
        for (const QString &entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                mkdir(entry);
                continue;
            }
            // An arrow counts as a link only if no '=' comes before it. "a=x -> y" is therefore
            // still written as a file a containing "x -> y".
            if (const qsizetype at = entry.indexOf(arrow); at >= 0 && !entry.left(at).contains(QLatin1Char('='))) {
                link(entry.left(at), entry.mid(at + arrow.size()));
                continue;
            }
            // Split at the first '=', so the contents may hold more of them.
            // "udev/b8:0=E:ID_MODEL=x" writes file udev/b8:0 containing "E:ID_MODEL=x".
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            write(entry.left(eq), entry.mid(eq + 1).toUtf8());
        }
    }

private Q_SLOTS:
    void init()
    {
        // A fresh directory per test keeps trees from mixing. Replacing the pointer deletes the
        // previous directory.
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }

    // A whole disk as the kernel lays it out: the /sys/block entry is a link into the device
    // tree below its controller; a disk behind a USB bridge sits below a usbN root hub.
    static QStringList linkedDisk(const QString &name, const QString &parent, const QString &serial)
    {
        // For example, nvme0n1 gives the link sys/block/nvme0n1 ->
        // ../devices/pci0000:00/.../nvme/nvme0/nvme0n1, with removable=0 and device/serial inside
        // the real folder.
        const QString device = QStringLiteral("devices/") + parent + QLatin1Char('/') + name;
        return {QStringLiteral("sys/block/") + name + QStringLiteral(" -> ../") + device,
                QStringLiteral("sys/") + device + QStringLiteral("/device/"),
                QStringLiteral("sys/") + device + QStringLiteral("/removable=0\n"),
                QStringLiteral("sys/") + device + QStringLiteral("/device/serial=") + serial};
    }

    static QStringList internalNvme()
    {
        return linkedDisk(QStringLiteral("nvme0n1"), QStringLiteral("pci0000:00/0000:00:1d.0/0000:03:00.0/nvme/nvme0"),
                          QStringLiteral("INTERNAL        \n"));
    }

    static QStringList usbDisk(const QString &name, const QString &serial, const QString &port = QStringLiteral("1-1"))
    {
        // The port appears twice, as the hub-port folder and its interface "1-1:1.0", so two USB
        // disks on different ports get separate device paths.
        return linkedDisk(name,
                          QStringLiteral("pci0000:00/0000:00:14.0/usb1/%1/%1:1.0/host6/target6:0:0/6:0:0:0/block")
                              .arg(port),
                          serial);
    }

    void diskSerial_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("serial"); // null: the query throws

        // Leading and trailing spaces are kept, and only the newline is expected to go.
        QTest::newRow("device serial kept as stored")
            << QStringList{"sys/block/sda/device/", "sys/block/sda/device/serial=  wd-123 \n"}
            << QStringLiteral("  wd-123 ");
        // With no serial file, the dev number 8:0 leads to the udev entry b8:0, and
        // ID_SERIAL_SHORT is expected rather than the longer ID_SERIAL.
        QTest::newRow("udev serial when sysfs has none")
            << QStringList{"sys/block/sda/device/", "sys/block/sda/dev=8:0\n",
                           "udev/b8:0=S:disk/by-id/x\nE:ID_SERIAL=Long_Name_S1\nE:ID_SERIAL_SHORT=S1\n"}
            << QStringLiteral("S1");
        QTest::newRow("virtio serial")
            << QStringList{"sys/block/vda/device/", "sys/block/vda/serial=vd-42"}
            << QStringLiteral("vd-42");
        QTest::newRow("loop, ram and removable disks are skipped")
            << QStringList{"sys/block/loop0/", "sys/block/ram0/",
                           "sys/block/sda/device/", "sys/block/sda/removable=1\n",
                           "sys/block/sda/device/serial=USBSTICK",
                           "sys/block/sdb/device/", "sys/block/sdb/removable=0\n",
                           "sys/block/sdb/device/serial=DISK-B"}
            << QStringLiteral("DISK-B");
        // Names sort by length, then alphabetically: sda, then sdb, then sdaa.
        QTest::newRow("first disk by name, shorter names first")
            << QStringList{"sys/block/sdaa/device/serial=AA", "sys/block/sdb/device/serial=B",
                           "sys/block/sda/device/serial=A"}
            << QStringLiteral("A");
        // The first disk, sda, has no serial, and the query throws instead of going on to sdb.
        QTest::newRow("only the first disk is asked")
            << QStringList{"sys/block/sda/device/", "sys/block/sdb/device/serial=B"}
            << QString();
        // sda lies below usb1 in its device path, so sdb is chosen even though sda sorts first.
        QTest::newRow("USB disk not marked removable yields to a SATA disk named after it")
            << usbDisk(QStringLiteral("sda"), QStringLiteral("USBDISK")) + QStringList{"sys/block/sdb/device/serial=SATA"}
            << QStringLiteral("SATA");
        // A machine that only has a USB disk keeps the identity it always had from it.
        QTest::newRow("USB disks alone: the first by name")
            << usbDisk(QStringLiteral("sdb"), QStringLiteral("USB-B"), QStringLiteral("1-2"))
                   + usbDisk(QStringLiteral("sda"), QStringLiteral("USB-A"))
            << QStringLiteral("USB-A");
        QTest::newRow("no disk at all") << QStringList{"sys/block/loop0/"} << QString();
        QTest::newRow("udev data without the serial key")
            << QStringList{"sys/block/sda/device/", "sys/block/sda/dev=8:0",
                           "udev/b8:0=E:ID_MODEL=x\n"}
            << QString();
    }

    void diskSerial()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, serial);
        build(tree);
        const platform::Workstation machine = workstation();
        // A null expected serial means the query must throw WorkstationError.
        if (serial.isNull())
            QVERIFY_THROWS_EXCEPTION(platform::WorkstationError, machine.diskSerial());
        else
            QCOMPARE(machine.diskSerial(), serial);
    }

    void adaptersInIndexOrderWithoutLoopback()
    {
        build({"sys/class/net/lo/type=772\n", "sys/class/net/lo/ifindex=1\n",
               "sys/class/net/lo/address=00:00:00:00:00:00\n",
               "sys/class/net/wlan0/type=1\n", "sys/class/net/wlan0/ifindex=3\n",
               "sys/class/net/wlan0/address=00:1a:2b:3c:4d:5e\n",
               "sys/class/net/eth0/type=1\n", "sys/class/net/eth0/ifindex=2\n",
               "sys/class/net/eth0/address=02:fc:00:00:00:01\n",
               "sys/class/net/tun0/type=65534\n", "sys/class/net/tun0/ifindex=4\n",
               "sys/class/net/tun0/address=\n",
               "sys/class/net/ib0/type=32\n", "sys/class/net/ib0/ifindex=10\n",
               "sys/class/net/ib0/address=80:00:00:48:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0a:1b:2c\n"});
        // The expected list is sorted by ifindex, has no loopback, and keeps tun0 (empty address)
        // and ib0 (20-byte address) but marks them as not answered.
        const QList<platform::AdapterStatus> adapters = workstation().adapters();
        QStringList names;
        for (const auto &a : adapters)
            names << a.name + (a.answered ? ":" + QString::fromLatin1(a.address.toHex()) : ":-");
        QCOMPARE(names, (QStringList{"eth0:02fc00000001", "wlan0:001a2b3c4d5e", "tun0:-", "ib0:-"}));
    }

    // A machine without a disk serial: bridges, veth pairs, container and VPN tunnels appear
    // between boots, some with lower indexes than the card; the identifier must not move.
    void identifierIgnoresVirtualAdapters()
    {
        // Among all these adapters, only enp3s0 has a device folder; the virtual ones added below
        // have none.
        const QStringList kart{"sys/class/net/lo/type=772\n", "sys/class/net/lo/ifindex=1\n",
                               "sys/class/net/enp3s0/type=1\n", "sys/class/net/enp3s0/ifindex=7\n",
                               "sys/class/net/enp3s0/address=00:1a:2b:3c:4d:5e\n",
                               "sys/class/net/enp3s0/device/"};
        build(kart);
        // The identifier is the card's address in upper case, with dashes between bytes.
        const QString yalnizKart = BilgisayarIdAl(workstation());
        QCOMPARE(yalnizKart, QStringLiteral("00-1A-2B-3C-4D-5E"));

        // Added on top of the card's tree, with indexes 2 to 5, all below the card's 7.
        build({"sys/class/net/br0/type=1\n", "sys/class/net/br0/ifindex=2\n",
               "sys/class/net/br0/address=02:42:ac:11:00:01\n",
               "sys/class/net/docker0/type=1\n", "sys/class/net/docker0/ifindex=3\n",
               "sys/class/net/docker0/address=02:42:9f:00:00:02\n",
               "sys/class/net/veth1a2b/type=1\n", "sys/class/net/veth1a2b/ifindex=4\n",
               "sys/class/net/veth1a2b/address=ce:11:22:33:44:55\n",
               "sys/class/net/tun0/type=65534\n", "sys/class/net/tun0/ifindex=5\n",
               "sys/class/net/tun0/address=\n"});
        QCOMPARE(BilgisayarIdAl(workstation()), yalnizKart);

        // Without any card the virtual adapters are all there is, and they are used.
        QVERIFY(QDir(m_root->filePath(QStringLiteral("sys/class/net/enp3s0"))).removeRecursively());
        // With the card gone, br0, the lowest-indexed remaining adapter, gives the identifier.
        QCOMPARE(BilgisayarIdAl(workstation()), QStringLiteral("02-42-AC-11-00-01"));
    }

    // USB disk enclosures mostly report removable=0, and "sda" sorts before "nvme0n1": plugging
    // one in must not change the identifier, or the order server no longer knows the machine.
    void identifierIgnoresPluggedUsbDisk()
    {
        build(internalNvme());
        // The stored serial carries trailing spaces and a newline, yet the identifier is the bare
        // "INTERNAL".
        QCOMPARE(BilgisayarIdAl(workstation()), QStringLiteral("INTERNAL"));

        build(usbDisk(QStringLiteral("sda"), QStringLiteral("USBDISK")));
        // The internal NVMe disk must still give the identifier after the USB disk appears.
        QCOMPARE(BilgisayarIdAl(workstation()), QStringLiteral("INTERNAL"));
    }

    void computerNameKeepsFifteenCharacters_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << QByteArray("kasa1") << QStringLiteral("kasa1");
        QTest::newRow("exactly 15") << QByteArray("abcdefghijklmno") << QStringLiteral("abcdefghijklmno");
        // Cut to the first 15 characters.
        QTest::newRow("longer is cut") << QByteArray("magaza-bilgisayari-2") << QStringLiteral("magaza-bilgisay");
        // An empty host name gives an empty computer name.
        QTest::newRow("unknown") << QByteArray() << QString();
    }

    void computerNameKeepsFifteenCharacters()
    {
        QFETCH(QByteArray, host);
        QFETCH(QString, name);
        platform::Workstation::Sources sources;
        // Only the host-name source is replaced; the lambda keeps its own copy of the row's value.
        sources.hostName = [host] { return host; };
        QCOMPARE(platform::Workstation(sources).computerName(), name);
    }

    void localAddress()
    {
        platform::Workstation::Sources sources;
        QByteArray asked;
        sources.hostName = [] { return QByteArray("kasa1"); };
        // Records which name was looked up. An empty answer makes localIPv4 fall back to
        // 127.0.0.1.
        sources.resolveIPv4 = [&asked](const QByteArray &host) -> std::optional<QString> {
            asked = host;
            return std::nullopt;
        };
        QCOMPARE(platform::Workstation(sources).localIPv4(), QStringLiteral("127.0.0.1"));
        QCOMPARE(asked, QByteArray("kasa1"));

        sources.resolveIPv4 = [](const QByteArray &) { return std::optional<QString>("10.0.0.5"); };
        QCOMPARE(platform::Workstation(sources).localIPv4(), QStringLiteral("10.0.0.5"));
    }

    void systemResolver()
    {
        // A numeric address resolves to itself, and an empty name gives no answer.
        QCOMPARE(platform::Workstation::systemResolveIPv4("10.1.2.3"), std::optional<QString>("10.1.2.3"));
        QVERIFY(!platform::Workstation::systemResolveIPv4(QByteArray()).has_value());
    }

    void realMachineAnswers()
    {
        // Default sources read the real system. The checks stay loose because each machine answers
        // differently.
        const platform::Workstation machine;
        QVERIFY(!machine.userName().isEmpty());
        QVERIFY(machine.computerName().size() <= 15);
        QVERIFY(!machine.localIPv4().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWorkstation)
#include "tst_workstation.moc"
