// A small X11 helper for the end-to-end runs: a window's shape rectangles, the moment a
// pixel of a window first takes a colour, a desktop background of one colour, and whether a
// compositing manager runs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/x11_windows.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: xprobe shape WINDOW\n"
                         "       xprobe wait-pixel TITLE X Y RRGGBB TIMEOUT_MS\n"
                         "       xprobe background RRGGBB\n"
                         "       xprobe compositing\n");
    return 2;
}

// Prints the bounding shape of the window, one "x y width height" line per rectangle.
int PrintShape(Display* display, Window window) {
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    for (int i = 0; i < count; ++i) {
        std::printf("%d %d %u %u\n", rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    }
    if (rects != nullptr) {
        XFree(rects);
    }
    return 0;
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Waits until pixel (x, y) of the window named title has the colour rgb, then prints the
// monotonic clock in seconds; exits 1 when the time runs out first.
int WaitPixel(Display* display, const char* title, int x, int y, unsigned long rgb,
              double timeoutSeconds) {
    XSetErrorHandler(IgnoreErrors); // the window may vanish between two calls
    double deadline = MonotonicSeconds() + timeoutSeconds;
    while (MonotonicSeconds() < deadline) {
        Window window = FindTopLevel(display, title);
        if (window != None) {
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (image != nullptr) {
                unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
                XDestroyImage(image);
                if (pixel == rgb) {
                    std::printf("%.6f\n", MonotonicSeconds());
                    return 0;
                }
            }
        }
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return 1;
}

// Gives the desktop a background of one colour, as a desktop's background setter does:
// the root window's own background and the picture that compositing managers draw
// (_XROOTPMAP_ID). The picture outlives this program.
int SetBackground(Display* display, unsigned long rgb) {
    Window root = DefaultRootWindow(display);
    int screen = DefaultScreen(display);
    Pixmap picture = XCreatePixmap(display, root, 8, 8, DefaultDepth(display, screen));
    GC gc = XCreateGC(display, picture, 0, nullptr);
    XSetForeground(display, gc, rgb);
    XFillRectangle(display, picture, gc, 0, 0, 8, 8);
    XFreeGC(display, gc);
    XSetWindowBackgroundPixmap(display, root, picture);
    XClearWindow(display, root);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        Atom property = XInternAtom(display, name, False);
        XChangeProperty(display, root, property, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&picture), 1);
    }
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    return 0;
}

// Prints 1 when a compositing manager runs on the screen (it owns _NET_WM_CM_Sn), else 0.
int PrintCompositing(Display* display) {
    std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    Atom selection = XInternAtom(display, name.c_str(), False);
    std::printf("%d\n", XGetSelectionOwner(display, selection) != None ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 2;
    }
    int result;
    std::string command = argv[1];
    if (command == "shape" && argc == 3) {
        result = PrintShape(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    } else if (command == "wait-pixel" && argc == 7) {
        result = WaitPixel(display, argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                           std::strtoul(argv[5], nullptr, 16), std::atof(argv[6]) / 1000.0);
    } else if (command == "compositing" && argc == 2) {
        result = PrintCompositing(display);
    } else if (command == "background" && argc == 3) {
        result = SetBackground(display, std::strtoul(argv[2], nullptr, 16));
    } else {
        result = Usage();
    }
    XCloseDisplay(display);
    return result;
}
