// Start to login window: the client (under PARVELA_BASLANGIC_OLC it prints when its first
// window is painted and ends) next to an empty Qt window doing the same, started in turn, each
// several times; medians and their ratio. Both run offscreen with a fresh home folder and a
// server address nobody answers on, so nothing outside the machine is waited for.
// "--display :N" runs them once more on that X display (a desktop's or Xvfb's), where what the
// offscreen platform never loads shows too, the GL driver above all.

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int runs = 15;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

struct Start
{
    double ms = -1; // start to first paint; -1 when the program never said
    QString window;
};

Start timeStart(const QString &program, const QProcessEnvironment &environment, const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice()); // the offscreen platform's notes
    const qint64 started = monotonicNs();
    process.start(program, arguments);
    Start result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts.at(0) == "PARVELA_BASLANGIC_OLC") {
            result.ms = (parts.at(1).toLongLong() - started) / 1e6;
            result.window = QString::fromLatin1(parts.at(2));
        }
    }
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Every program `runs` times in turn under `environment`; prints the medians and the ratios.
void measure(const QProcessEnvironment &environment, const char *where)
{
    const QString client = QStringLiteral(PARVELA_CLIENT);
    const QString empty = QStringLiteral(EMPTY_WINDOW);
    const QStringList withText{QStringLiteral("--text")};
    timeStart(client, environment); // each once, so the files are in the page cache for every run
    timeStart(empty, environment);
    timeStart(empty, environment, withText);
    std::vector<double> clientMs, emptyMs, textMs;
    QString clientWindow;
    int failed = 0;
    const auto keep = [&failed](const Start &s, std::vector<double> &into) {
        failed += s.ms < 0;
        if (s.ms >= 0)
            into.push_back(s.ms);
    };
    for (int i = 0; i < runs; ++i) {
        const Start c = timeStart(client, environment);
        keep(c, clientMs);
        keep(timeStart(empty, environment), emptyMs);
        keep(timeStart(empty, environment, withText), textMs);
        clientWindow = c.window;
    }
    std::printf("bench_start: start to first window painted %s, %d interleaved runs each, medians\n", where, runs);
    std::printf("  client, login window (%s)  %8.1f ms\n", qPrintable(clientWindow), median(clientMs));
    std::printf("  empty Qt window                  %8.1f ms\n", median(emptyMs));
    std::printf("  Qt window with one line of text  %8.1f ms\n", median(textMs));
    std::printf("  ratio client / empty window      %8.2f\n", median(clientMs) / median(emptyMs));
    std::printf("  ratio client / window with text  %8.2f\n", median(clientMs) / median(textMs));
    if (failed)
        std::printf("  %d runs did not report a painted window\n", failed);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype displayAt = arguments.indexOf(QStringLiteral("--display"));
    const QString display = displayAt > 0 ? arguments.value(displayAt + 1) : QString();
    if (displayAt > 0 && display.isEmpty()) {
        std::fprintf(stderr, "usage: bench_start [--display :N]\n");
        return 2;
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("PARVELA_BASLANGIC_OLC"), QStringLiteral("1"));
    const QString nobody = QStringLiteral("http://127.0.0.1:9"); // the discard port: closed
    environment.insert(QStringLiteral("PARVELA_UPDATE_URL"), nobody);
    environment.insert(QStringLiteral("PARVELA_PUBLIC_IP_URL"), nobody);
    environment.insert(QStringLiteral("PARVELA_WEB_SITE"), nobody);
    environment.insert(QStringLiteral("PARVELA_LAN_SERVER"), QStringLiteral("127.0.0.1"));
    environment.insert(QStringLiteral("PARVELA_SYSTEM_CONFIG"), home.filePath(QStringLiteral("none.conf")));

    measure(environment, "offscreen");
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        measure(environment, qPrintable(QStringLiteral("on X display ") + display));
    }
    return 0;
}
