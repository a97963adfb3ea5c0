// A frameless 362 x 427 window that draws one line of text in the game's font, as the
// game's counters are drawn: on Qt Widgets (a QWidget under QApplication, as the game's
// main window is) or, with FLOOR_WIDGETS 0, on Qt GUI alone (a QRasterWindow under
// QGuiApplication, with no Widgets library in the process). Argument: the font file.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#if FLOOR_WIDGETS
#include <QApplication>
#include <QWidget>
using FloorApplication = QApplication;
using FloorBase = QWidget;
#else
#include <QGuiApplication>
#include <QRasterWindow>
using FloorApplication = QGuiApplication;
using FloorBase = QRasterWindow;
#endif

namespace {

class FloorWindow : public FloorBase {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), height()), Qt::black);
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("WILLROGE"));
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(QRect(155, 408, 45, 14), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("12"));
    }
};

} // namespace

int main(int argc, char** argv) {
    // The platform the game asks for, and nothing of the command line but the font.
    int count = 3;
    char name[] = "memory-floor";
    char option[] = "-platform";
    char platform[] = "xcb";
    char* arguments[] = {name, option, platform, nullptr};
    FloorApplication application(count, arguments);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly)) {
            QFontDatabase::addApplicationFontFromData(file.readAll());
        }
    }
    FloorWindow window;
#if FLOOR_WIDGETS
    window.setWindowTitle(QStringLiteral("Memory floor"));
    window.setWindowFlags(Qt::FramelessWindowHint);
#else
    window.setTitle(QStringLiteral("Memory floor"));
    window.setFlags(Qt::FramelessWindowHint);
#endif
    window.resize(362, 427);
    window.show();
    return application.exec();
}
