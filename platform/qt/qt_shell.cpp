// The desktop on Qt: the help page, a web address, minimizing and closing the main window.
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

// The help page's file URL: the path made absolute against the current folder and put
// into the URL byte for byte, each byte percent-encoded but the separators, so no name
// changes on the way, whatever its bytes (spaces, quotes, "$(...)", ";", "#", "%", ":",
// bytes that are not UTF-8). Invalid when the current folder cannot be told. No text is
// ever handed to a shell.
QUrl FileUrl(const std::string& file) {
    QByteArray path(file.data(), static_cast<qsizetype>(file.size()));
    if (!path.startsWith('/')) {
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

// The outcome of either open is not examined: a failure leaves everything as it is.
void OpenHelpPage(const std::string& path) {
    if (!path.empty() && path.find('\0') == std::string::npos) {
        QDesktopServices::openUrl(FileUrl(path));
    }
}

// The core has checked the address: printable ASCII, http or https with a host.
void OpenWebAddress(const std::string& address) {
    QUrl url(QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())),
             QUrl::StrictMode);
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
    }
}

void MinimizeMainWindow() {
    if (QWidget* window = MainWindowWidget()) {
        Minimize(window);
    }
}

void CloseMainWindow() {
    PostToWindow(Close);
}
