// The main window's cell timer on Qt: a precise 50 ms QTimer whose ticks go to OnCellTimer.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "shell/cell_timer.h"
#include "shell/main_window.h"

namespace {

// A child of the main window, so it goes when the window goes.
QPointer<QTimer> CellTimer;

void Tick() {
    // The first tick of a wake came after its own delay; from it on, one every period.
    if (CellTimer->interval() != static_cast<int>(CellTimerPeriodMs)) {
        CellTimer->setInterval(static_cast<int>(CellTimerPeriodMs));
    }
    OnCellTimer();
}

} // namespace

bool SetCellTimer(uint32_t firstTickMs) {
    QWidget* window = MainWindowWidget();
    if (window == nullptr) {
        return false;
    }
    if (CellTimer == nullptr || CellTimer->parent() != window) {
        delete CellTimer.data();
        CellTimer = new QTimer(window);
        CellTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(CellTimer.data(), &QTimer::timeout, window, Tick);
    }
    CellTimer->start(static_cast<int>(firstTickMs));
    return true;
}

void KillCellTimer() {
    if (CellTimer != nullptr) {
        CellTimer->stop();
    }
}
