// The main window's cell timer on Qt: a precise 50 ms QTimer whose ticks carry the id 769.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "rules/cell_tick.h"
#include "shell/main_window.h"

namespace {

constexpr int CellTimerInterval = 50; // milliseconds

// A child of the main window, so it goes when the window goes.
QPointer<QTimer> CellTimer;

} // namespace

bool SetCellTimer() {
    QWidget* window = MainWindowWidget();
    if (window == nullptr) {
        return false;
    }
    if (CellTimer == nullptr || CellTimer->parent() != window) {
        delete CellTimer.data();
        CellTimer = new QTimer(window);
        CellTimer->setTimerType(Qt::PreciseTimer);
        CellTimer->setInterval(CellTimerInterval);
        QObject::connect(CellTimer.data(), &QTimer::timeout, window, [] {
            MainWindowProc(MsgTimer, CellTimerId, Point{0, 0}, nullptr);
        });
    }
    CellTimer->start();
    return true;
}

void KillCellTimer() {
    if (CellTimer != nullptr) {
        CellTimer->stop();
    }
}
