// What a player sees of one click: an XTest press and release on a window, then the window's
// pixels polled for the first change anywhere and for the first changes inside one box.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/x11_windows.h"

namespace {

// The window's pixels through shared memory: a grab costs a round trip, not a copy over
// the socket, so the polling sees a change within a fraction of a millisecond.
struct Grabber {
    Display* X;
    Window Target;
    XShmSegmentInfo Segment{};
    // XShmCreateImage fills this in with no pixel memory of its own; Open points its data at the
    // shared segment.
    XImage* Image = nullptr;
    size_t Bytes = 0;

    bool Open(Display* display, Window window, int width, int height) {
        X = display;
        Target = window;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        Image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                                ZPixmap, nullptr, &Segment, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
        if (Image == nullptr) {
            return false;
        }
        // The row length comes from the image and not from width times pixel size, because rows
        // may be padded. The segment can be sized only once the image exists.
        Bytes = static_cast<size_t>(Image->bytes_per_line) * static_cast<size_t>(height);
        Segment.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
        if (Segment.shmid < 0) {
            return false;
        }
        // The segment and the image must hold the same address: the server writes into the
        // segment, and Grab reads through Image->data.
        Segment.shmaddr = Image->data = static_cast<char*>(shmat(Segment.shmid, nullptr, 0));
        shmctl(Segment.shmid, IPC_RMID, nullptr); // gone with the last detach, whatever happens
        // The server has to write here, since XShmGetImage delivers the pixels into the segment.
        Segment.readOnly = False;
        return XShmAttach(display, &Segment) != 0;
    }

    // Returns a copy because the next grab overwrites the segment, and the callers compare
    // pictures taken at different times.
    std::vector<char> Grab() {
        XShmGetImage(X, Target, Image, 0, 0, AllPlanes);
        return std::vector<char>(Image->data, Image->data + Bytes);
    }

    // Compares the box row by row, stopping at the first row that differs. Both pictures must come
    // from this Grabber and the box must lie inside the window, which main checks before the first
    // call. With 32 bits per pixel, x = 10 starts 40 bytes into each row.
    bool SameIn(const std::vector<char>& a, const std::vector<char>& b, int x, int y, int w,
                int h) const {
        size_t pixel = static_cast<size_t>(Image->bits_per_pixel / 8);
        for (int row = y; row < y + h; ++row) {
            size_t at = static_cast<size_t>(row) * static_cast<size_t>(Image->bytes_per_line) +
                        static_cast<size_t>(x) * pixel;
            if (std::memcmp(&a[at], &b[at], static_cast<size_t>(w) * pixel) != 0) {
                return false;
            }
        }
        return true;
    }

    // The server lets go of the segment first, then the image structure is freed, and the
    // process's own mapping goes last. It needs the display still open.
    void Close() {
        XShmDetach(X, &Segment);
        XDestroyImage(Image);
        shmdt(Segment.shmaddr);
    }
};

// The window's picture once it has not changed for settle seconds.
std::vector<char> Settled(Grabber& grabber, double settle) {
    std::vector<char> last = grabber.Grab();
    double since = MonotonicSeconds();
    while (MonotonicSeconds() - since < settle) {
        std::vector<char> next = grabber.Grab();
        // Each change starts the wait again, so the settle time counts from the latest change seen
        // and not from the call.
        if (next != last) {
            last = next;
            since = MonotonicSeconds();
        }
    }
    return last;
}

int Usage() {
    std::fprintf(stderr, "usage: click_probe TITLE X Y BOX_X BOX_Y BOX_W BOX_H RELEASE_AT "
                         "CHANGES TIMEOUT_MS\n"
                         "  moves to (X, Y) of the window, waits for its picture to settle,\n"
                         "  clicks there at the monotonic second RELEASE_AT (0: at once, else\n"
                         "  the next moment a whole number of 50 ms after it that is to come)\n"
                         "  and prints the release, the first change of the window and the\n"
                         "  first CHANGES changes inside the box, each in monotonic seconds\n"
                         "  (- for none within the timeout)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 11) {
        return Usage();
    }
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    int bx = std::atoi(argv[4]), by = std::atoi(argv[5]);
    int bw = std::atoi(argv[6]), bh = std::atoi(argv[7]);
    double releaseAt = std::atof(argv[8]);
    int changes = std::atoi(argv[9]);
    double timeout = std::atof(argv[10]) / 1000.0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "click_probe: cannot open the display\n");
        return 2;
    }
    Window window = FindTopLevel(display, argv[1]);
    XWindowAttributes attributes{};
    // The None test comes first so that no attributes are asked of a missing window. The box must
    // fit entirely: in a window 362 wide, BOX_X 300 allows a BOX_W of at most 62.
    if (window == None || XGetWindowAttributes(display, window, &attributes) == 0 || bx < 0 ||
        by < 0 || bw <= 0 || bh <= 0 || bx + bw > attributes.width || by + bh > attributes.height) {
        std::fprintf(stderr, "click_probe: no window %s with that box\n", argv[1]);
        XCloseDisplay(display);
        return 2;
    }
    Grabber grabber;
    if (!grabber.Open(display, window, attributes.width, attributes.height)) {
        std::fprintf(stderr, "click_probe: no shared memory picture\n");
        XCloseDisplay(display);
        return 2;
    }
    int rootX = 0, rootY = 0;
    Window child = None;
    // XTest moves the pointer in root coordinates, so the point within the window is translated
    // first.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    // Waits until the server has handled the motion, so that settling does not begin before the
    // pointer has moved.
    XSync(display, False);
    // What the pointer's arrival shows (a hover) is no part of the click.
    std::vector<char> before = Settled(grabber, 0.2);
    if (releaseAt > 0) {
        // Steps of 50 ms keep the phase the caller chose, and the moment must be at least 2 ms
        // ahead. With RELEASE_AT 100.00 and the clock at 100.12, it moves through 100.05 and
        // 100.10 to 100.15.
        while (releaseAt < MonotonicSeconds() + 0.002) {
            releaseAt += 0.05;
        }
        // Spins instead of sleeping, as a sleep could wake late and blur the release time.
        while (MonotonicSeconds() < releaseAt) {
        }
    }
    // A quick click: the press and the release go together, as a tap of the button does.
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    // Read after XSync returns, so the server has already processed both button events; the
    // timeout counts from here.
    double released = MonotonicSeconds();
    double firstChange = 0;
    std::vector<double> boxChanges;
    // The picture at the last recorded box change. Comparing with it, and not with before, counts
    // a box that goes from A to B and back to A as two changes.
    std::vector<char> box = before;
    // Ends at the timeout, or earlier once the window's first change and all the requested box
    // changes have been seen.
    while (MonotonicSeconds() - released < timeout &&
           (firstChange == 0 || boxChanges.size() < static_cast<size_t>(changes))) {
        std::vector<char> now = grabber.Grab();
        // Taken after the grab, so a recorded time is when the change was seen, at or after the
        // moment it was drawn.
        double seen = MonotonicSeconds();
        // Zero means no change yet. The first box change is a window change too, so it is never
        // earlier than this one.
        if (firstChange == 0 && now != before) {
            firstChange = seen;
        }
        if (!grabber.SameIn(now, box, bx, by, bw, bh)) {
            boxChanges.push_back(seen);
            box = now;
        }
    }
    std::printf("%.6f %s", released, firstChange == 0 ? "-" : std::to_string(firstChange).c_str());
    // Prints exactly CHANGES fields, so the line keeps its shape for whoever parses it: with 3
    // asked for and 2 seen, the third is a dash.
    for (int i = 0; i < changes; ++i) {
        if (static_cast<size_t>(i) < boxChanges.size()) {
            std::printf(" %.6f", boxChanges[static_cast<size_t>(i)]);
        } else {
            std::printf(" -");
        }
    }
    std::printf("\n");
    grabber.Close();
    XCloseDisplay(display);
    return 0;
}
