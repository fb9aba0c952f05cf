// The yardstick of bench_start: an empty Qt window that, like the client under
// PARVELA_BASLANGIC_OLC, prints the monotonic time of its first paint and ends.

#include <QApplication>
#include <QWidget>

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
    window.resize(368, 550);
    window.show();
    return app.exec();
}
