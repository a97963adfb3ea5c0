// The desktop on Qt: opening a file or an address, minimizing and closing the main window.
#include <QByteArray>
#include <QDesktopServices>
#include <QMetaObject>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

// The current folder without a length limit: QDir::current gives "." once the path is
// longer than PATH_MAX, and a file made absolute against that would be another file.
QByteArray CurrentFolder() {
    char* folder = ::getcwd(nullptr, 0);
    QByteArray path = folder != nullptr ? QByteArray(folder) : QByteArray();
    std::free(folder);
    return path;
}

// An address with a scheme ("https://...") as it stands. Anything else is a file: made
// absolute against the current folder and put into a file URL byte for byte, each byte
// percent-encoded but the separators, so no name changes on the way, whatever its bytes
// (spaces, quotes, "$(...)", ";", "#", "%", bytes that are not UTF-8). Invalid when the
// current folder cannot be told. No text is ever handed to a shell.
QUrl TargetUrl(const std::string& target) {
    QByteArray path(target.data(), static_cast<qsizetype>(target.size()));
    if (!path.startsWith('/')) {
        QUrl url(QString::fromUtf8(path), QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1) {
            return url;
        }
        while (path.startsWith("./")) {
            path.remove(0, 2);
        }
        QByteArray folder = CurrentFolder();
        if (folder.isEmpty()) {
            return QUrl();
        }
        path = folder + (folder.endsWith('/') ? "" : "/") + path;
    }
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

// Runs action on the main window once the event being handled is done.
template <typename Action> void PostToWindow(Action action) {
    QWidget* window = MainWindowWidget();
    if (window != nullptr) {
        QMetaObject::invokeMethod(
            window, [window, action] { action(window); }, Qt::QueuedConnection);
    }
}

void Minimize(QWidget* window) {
    window->showMinimized();
}
void Close(QWidget* window) {
    window->close();
}

} // namespace

void OpenWithShell(const std::string& target) {
    if (target.empty() || target.find('\0') != std::string::npos) {
        return;
    }
    // The outcome is not examined: a failure leaves everything as it is.
    QDesktopServices::openUrl(TargetUrl(target));
}

void PostMinimize() {
    PostToWindow(Minimize);
}

void SendMinimize() {
    if (QWidget* window = MainWindowWidget()) {
        Minimize(window);
    }
}

void PostClose() {
    PostToWindow(Close);
}

void SendClose() {
    if (QWidget* window = MainWindowWidget()) {
        Close(window);
    }
}
