// The Linux game over pictures it does not ship, for the end-to-end fault runs: the built-in
// bitmaps are dropped, the resource bundle named on the command line takes their place, and
// the program runs as it always does. Usage: quenmire_over_art BUNDLE.rcc
#include <QResource>
#include <QString>
#include <cstdio>

#include "shell/startup.h"

// Outside any namespace: the macro declares the bundle's cleanup function where it stands.
void DropBuiltInArt() {
    Q_CLEANUP_RESOURCE(quenmire);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenmire_over_art BUNDLE.rcc\n");
        return 2;
    }
    DropBuiltInArt();
    if (!QResource::registerResource(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "quenmire_over_art: %s is no resource bundle\n", argv[1]);
        return 2;
    }
    return RunApplication();
}
