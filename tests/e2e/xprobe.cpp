// A small X11 helper for the end-to-end runs: a window's shape rectangles, and the moment
// a pixel of a window first takes a colour.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: xprobe shape WINDOW\n"
                         "       xprobe wait-pixel TITLE X Y RRGGBB TIMEOUT_MS\n");
    return 2;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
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

// A viewable top-level window whose name is title, or None.
Window FindTopLevel(Display* display, const char* title) {
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
        return None;
    }
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) != 0) {
            if (std::strcmp(name, title) == 0) {
                found = children[i];
            }
            XFree(name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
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
    } else {
        result = Usage();
    }
    XCloseDisplay(display);
    return result;
}
