// The yardstick of bench_start: an empty Qt window that, like the client under
// PARVELA_BASLANGIC_OLC, prints the monotonic time of its first paint and ends. With "--text" it
// shows one line of text, so the cost of the font system, which any login window pays, is seen
// apart.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

#include <cstdio>
#include <ctime>

namespace {
class FirstPaint : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("PARVELA_BASLANGIC_OLC %lld QWidget\n", qint64(now.tv_sec) * 1000000000 + now.tv_nsec);
        std::fflush(stdout);
        std::_Exit(0);
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaint window;
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı"), &window));
    window.resize(368, 550);
    window.show();
    return app.exec();
}
