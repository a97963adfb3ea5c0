// Tests of the Qt layer's services: the instance lock, paths, memory, regions, pictures,
// text and fonts, on the real Qt (offscreen) and the real file system.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "platform/qt/qt_test_support.h"
#include "skin/core_image.h"
#include "skin/window_shape.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    return files;
}

// Tries to lock the file the way another copy of the program would.
bool LockedByOther(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

} // namespace

TEST(InstanceLock, HeldLockKeepsASecondCopyOutUntilReleased) {
    LockPlaces places;
    places.MakeRuntime();
    ASSERT_EQ(places.Acquire(), InstanceLockTaken);
    // Held in both places, each file a plain one of this user alone.
    const fs::path files[] = {places.Runtime() / LockFileName, places.HomeLock() / LockFileName};
    for (const fs::path& file : files) {
        SCOPED_TRACE(file);
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(LockedByOther(file));
    }
    struct stat folder {};
    ASSERT_EQ(::lstat(places.HomeLock().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ReleaseInstanceLock();
    for (const fs::path& file : files) {
        EXPECT_FALSE(LockedByOther(file)) << file;
    }

    // Another copy holds it in either place (one that began before the runtime folder came
    // holds only the home one): this one stays out and keeps neither.
    for (const fs::path& held : files) {
        SCOPED_TRACE(held);
        int other = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ(places.Acquire(), InstanceAlreadyRunning);
        for (const fs::path& file : files) {
            EXPECT_EQ(file == held, LockedByOther(file)) << file;
        }
        ::close(other);
        EXPECT_EQ(places.Acquire(), InstanceLockTaken);
        ReleaseInstanceLock();
    }
}

TEST(InstanceLock, NameNeverLeavesTheFolder) {
    LockPlaces places;
    places.MakeRuntime();
    ASSERT_EQ(places.Acquire("../escaped/x"), InstanceLockTaken);
    ReleaseInstanceLock();
    EXPECT_EQ(FilesIn(places.Base), std::vector<fs::path>{places.Runtime()});
    EXPECT_EQ(FilesIn(places.Runtime()).size(), 1u);
    EXPECT_EQ(FilesIn(places.Home), std::vector<fs::path>{places.Home / ".cache"});
    EXPECT_EQ(FilesIn(places.Home / ".cache"), std::vector<fs::path>{places.HomeLock()});
    EXPECT_EQ(FilesIn(places.HomeLock()).size(), 1u);
}

namespace {

// What can stand where the runtime folder goes that is not the user's alone: the system
// makes it, so it is passed over for the home folder's lock, and nothing is made in it.
struct OtherRuntime {
    const char* Name;
    void (*Make)(const fs::path& runtime, const fs::path& elsewhere);
    bool NeedsRoot;
};

void FolderWithMode(const fs::path& folder, mode_t mode) {
    fs::create_directory(folder);
    ::chmod(folder.c_str(), mode);
}

const OtherRuntime OtherRuntimes[] = {
    {"none", [](const fs::path&, const fs::path&) {}, false},
    {"one the group may enter",
     [](const fs::path& runtime, const fs::path&) { FolderWithMode(runtime, 0750); }, false},
    {"one others may enter",
     [](const fs::path& runtime, const fs::path&) { FolderWithMode(runtime, 0701); }, false},
    {"one everyone may write",
     [](const fs::path& runtime, const fs::path&) { FolderWithMode(runtime, 01777); }, false},
    {"a link to a private folder",
     [](const fs::path& runtime, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, runtime);
     },
     false},
    {"a file", [](const fs::path& runtime, const fs::path&) { std::ofstream(runtime) << "x"; },
     false},
    {"another user's",
     [](const fs::path& runtime, const fs::path&) {
         FolderWithMode(runtime, 0700);
         EXPECT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
     },
     true},
};

} // namespace

TEST(InstanceLock, WithoutAPrivateRuntimeFolderTheHomeFolderHoldsTheLock) {
    for (const OtherRuntime& item : OtherRuntimes) {
        SCOPED_TRACE(item.Name);
        if (item.NeedsRoot && ::geteuid() != 0) {
            continue; // giving a folder away needs root
        }
        LockPlaces places;
        QTemporaryDir elsewhere;
        fs::path elsewherePath(elsewhere.path().toStdString());
        ::chmod(elsewherePath.c_str(), 0700);
        item.Make(places.Runtime(), elsewherePath);
        ASSERT_EQ(places.Acquire(), InstanceLockTaken);
        EXPECT_TRUE(LockedByOther(places.HomeLock() / LockFileName));
        ReleaseInstanceLock();
        EXPECT_TRUE(FilesIn(elsewherePath).empty());
        if (fs::is_directory(fs::symlink_status(places.Runtime()))) {
            EXPECT_TRUE(FilesIn(places.Runtime()).empty());
        }
    }
}

TEST(InstanceLock, OneUsablePlaceIsEnoughAndWithNoneTheGameRunsUnguarded) {
    LockPlaces places;
    fs::remove(places.Home);
    // No home folder (the account names none, or one that is not there): the runtime
    // folder alone keeps a second copy out.
    places.MakeRuntime();
    ASSERT_EQ(places.Acquire(), InstanceLockTaken);
    EXPECT_TRUE(LockedByOther(places.Runtime() / LockFileName));
    ReleaseInstanceLock();
    fs::remove_all(places.Runtime());
    // Neither: nothing anyone else made is in the way, so the game runs, and makes nothing.
    for (const std::string& home :
         {std::string(), std::string("relative/home"), places.Home.string()}) {
        SCOPED_TRACE(home);
        EXPECT_EQ(AcquireInstanceLockUnder(InstanceName, places.Base.string(), home),
                  InstanceLockTaken);
        ReleaseInstanceLock();
        EXPECT_TRUE(FilesIn(places.Base).empty());
        EXPECT_FALSE(fs::exists(places.Home));
    }
}

TEST(Paths, ExecutableFolderEndsWithItsSeparatorAndHoldsThisProgram) {
    std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "qt_services_test"));
}

TEST(Memory, BlocksAndTheirGrowthReadAsZero) {
    auto* block = static_cast<unsigned char*>(MemAlloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(block[i], 0);
    }
    std::memset(block, 0xAB, 64);
    block = static_cast<unsigned char*>(MemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[63], 0xAB);
    for (int i = 64; i < 4096; ++i) {
        ASSERT_EQ(block[i], 0) << i;
    }
    MemFree(block);
    MemFree(nullptr);
    void* fresh = MemRealloc(nullptr, 16);
    EXPECT_NE(fresh, nullptr);
    MemFree(fresh);
}

// ---------------------------------------------------------------------------------------
// The window's shape.
// ---------------------------------------------------------------------------------------

namespace {

QRegion UnionOf(const std::vector<Rect>& rects) {
    QRegion region;
    for (const Rect& r : rects) {
        region += ToQRect(r);
    }
    return region;
}

// The shape the main window gets from these rectangles, read back from its mask.
QRegion ShapeFrom(const std::vector<Rect>& rects) {
    CreatePlatformWindow("shape", "shape");
    PlaceMainWindow(Point{0, 0}, Size{100, 100});
    SetMainWindowShape(rects.data(), static_cast<int32_t>(rects.size()));
    return MainWindowWidget()->mask();
}

} // namespace

TEST(Region, TheShapeIsTheUnionOfItsRectangles) {
    // Runs of a shape: row 0 has two runs, row 1 one, row 3 one after a gap.
    std::vector<Rect> runs{{1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 9, 2}, {2, 3, 6, 4}};
    EXPECT_EQ(ShapeFrom(runs), UnionOf(runs));
}

TEST(Region, RectanglesOutOfBandOrderStillGiveTheirUnion) {
    // Overlapping, touching and unsorted: a list QRegion cannot take as it stands.
    std::vector<Rect> rects{{5, 5, 9, 9}, {0, 0, 6, 6}, {6, 0, 8, 2}, {0, 7, 2, 8}, {1, 7, 3, 8}};
    EXPECT_EQ(ShapeFrom(rects), UnionOf(rects));
}

TEST(Region, RectanglesThatCoverNothingAddNothing) {
    std::vector<Rect> good{{0, 0, 10, 10}, {12, 0, 14, 1}};
    std::vector<Rect> mixed{{0, 0, 10, 10}, {3, 2, 3, 3}, {12, 0, 14, 1}, {7, 7, 6, 8}};
    EXPECT_EQ(ShapeFrom(mixed), UnionOf(good));
}

// As on Windows, a window whose region is empty shows nothing: Qt would take an empty mask
// for no mask and show the whole rectangle.
TEST(Region, AnEmptyShapeShowsNoPixelOfTheWindow) {
    QRegion mask = ShapeFrom({});
    EXPECT_FALSE(mask.isEmpty()) << "no mask: the whole window shows";
    EXPECT_TRUE(mask.intersected(QRect(0, 0, 100, 100)).isEmpty());
    EXPECT_FALSE(MainWindowWidget()->mask().isEmpty());
}

TEST(Region, SkinShapeFromTheColourKeyScan) {
    // A 6 x 3 picture with key pixels: the mask is exactly its non-key pixels.
    const uint32_t k = KeyColour, a = 0x123456, b = 0xFF000000u | KeyColour;
    uint32_t pixels[3][6] = {{k, a, a, k, a, k}, {a, a, a, a, a, a}, {k, k, b, k, k, k}};
    CoreImage image{6, 3, &pixels[0][0]};
    CreatePlatformWindow("shape", "shape");
    PlaceMainWindow(Point{0, 0}, Size{6, 3});
    ShapeRuns runs;
    ASSERT_TRUE(RegionFromColourKey(&image, KeyColour, Rect{0, 0, 6, 3}, &runs));
    SetMainWindowShape(runs.Rects, runs.Count);
    FreeShapeRuns(&runs);
    QRegion expected;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            if ((pixels[y][x] & 0xFFFFFFu) != KeyColour) {
                expected += QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_EQ(MainWindowWidget()->mask(), expected);
}

// ---------------------------------------------------------------------------------------
// Pictures, text and edges.
// ---------------------------------------------------------------------------------------

namespace {

// Paints with the layer's calls on a plain picture, through a painter as a widget would.
template <typename Paint>
QImage PaintedOn(QSize size, QColor ground, Paint paint, qreal scale = 1) {
    QImage target(size, QImage::Format_RGB32);
    target.fill(ground);
    QPainter painter(&target);
    painter.scale(scale, scale);
    PaintSurface surface{&painter};
    paint(&surface);
    painter.end();
    return target;
}

// The bounding box of the pixels that differ from ground.
QRect InkBox(const QImage& image, QColor ground) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != ground) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

TEST(Paint, PresentImageCopiesPixelsExactlyIgnoringTheTopByte) {
    uint32_t pixels[2][3] = {{0x00FF0000u, 0xAB00FF00u, 0x000000FFu},
                             {0xFF123456u, 0x00FFFFFFu, 0x7F000000u}};
    CoreImage image{3, 2, &pixels[0][0]};
    for (qreal scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        int s = static_cast<int>(scale);
        QImage out = PaintedOn(
            QSize(3 * s, 2 * s), Qt::gray,
            [&](PaintSurface* surface) { PresentImage(surface, image); }, scale);
        // Scaled, every pixel becomes a solid s x s block: no smoothing between them.
        for (int y = 0; y < 2 * s; ++y) {
            for (int x = 0; x < 3 * s; ++x) {
                ASSERT_EQ(out.pixel(x, y) & 0xFFFFFFu, pixels[y / s][x / s] & 0xFFFFFFu)
                    << x << "," << y;
            }
        }
    }
}

namespace {

// A window that presents one picture, as the main window presents the back buffer.
class Presenter : public QWidget {
  public:
    Presenter(const CoreImage& image, bool translucent) : Image(image) {
        setAttribute(Qt::WA_TranslucentBackground, translucent);
        resize(image.Width, image.Height);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintSurface surface{&painter};
        PresentImage(&surface, Image);
    }

  private:
    CoreImage Image;
};

} // namespace

TEST(Paint, PresentedPixelsAreOpaqueAndOnlyATranslucentWindowShowsThroughTheKey) {
    // On a surface with an alpha channel (a Wayland window, an ARGB visual) whatever the
    // top byte holds: every pixel opaque, and the key colour transparent only where the
    // window is translucent.
    uint32_t pixels[2][3] = {{0x00FF00FFu, 0xABFF00FFu, 0x00123456u},
                             {0x7FFFFFFFu, 0x00000000u, 0x00FE00FFu}};
    CoreImage image{3, 2, &pixels[0][0]};
    for (bool translucent : {false, true}) {
        SCOPED_TRACE(translucent);
        Presenter window(image, translucent);
        QImage out(3, 2, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        window.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const uint32_t colour = pixels[y][x] & 0xFFFFFFu;
                const bool key = colour == 0xFF00FFu;
                ASSERT_EQ(out.pixel(x, y), translucent && key ? 0u : 0xFF000000u | colour)
                    << x << "," << y;
            }
        }
    }
}

TEST(Paint, PresentImageWithoutPixelsDrawsNothing) {
    CoreImage empty{0, 0, nullptr};
    QImage out = PaintedOn(QSize(4, 4), Qt::gray, [&](PaintSurface* s) { PresentImage(s, empty); });
    EXPECT_TRUE(InkBox(out, Qt::gray).isNull());
    PresentImage(nullptr, empty);
}

TEST(Text, OpaqueTextFillsBehindItsCharactersInTheBackColour) {
    LoadFonts("");
    TextStyle style{GameFont, TextLeft, true, false, 0xFFFFFF, 0x000000};
    QImage out = PaintedOn(QSize(120, 40), Qt::red, [&](PaintSurface* s) {
        DrawTextIn(s, Rect{10, 10, 110, 35}, "123", style);
    });
    QRect ink = InkBox(out, Qt::red);
    ASSERT_FALSE(ink.isNull());
    EXPECT_EQ(ink.topLeft(), QPoint(10, 10)); // left- and top-aligned, filled from the corner
    EXPECT_LT(ink.right(), 109);              // only behind the text, not the whole box
    int white = 0;
    int black = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            QColor c = out.pixelColor(x, y);
            white += c == QColor(Qt::white);
            black += c == QColor(Qt::black);
        }
    }
    EXPECT_GT(white, 0); // the characters in the text colour
    EXPECT_GT(black, 0); // on the back colour
}

struct AlignmentCase {
    const char* Name;
    uint32_t Flags;
    bool InkNearLeft;
    bool InkNearRight;
};
const AlignmentCase AlignmentCases[] = {
    {"left", TextLeft | TextSingleLine, true, false},
    {"right", TextRight | TextSingleLine, false, true},
};

TEST(Text, AlignmentPlacesTheLineInItsBox) {
    LoadFonts("");
    for (const AlignmentCase& item : AlignmentCases) {
        SCOPED_TRACE(item.Name);
        TextStyle style{GameFont, item.Flags, false, false, 0x000000, 0};
        QImage out = PaintedOn(QSize(300, 40), Qt::white, [&](PaintSurface* s) {
            DrawTextIn(s, Rect{0, 0, 300, 40}, "88", style);
        });
        QRect ink = InkBox(out, Qt::white);
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.left() < 20, item.InkNearLeft);
        EXPECT_EQ(ink.right() > 280, item.InkNearRight);
    }
}

TEST(Text, IsClippedToItsBox) {
    LoadFonts("");
    TextStyle style{GameFont, TextLeft, true, false, 0xFFFFFF, 0x000000};
    QImage out = PaintedOn(QSize(200, 40), Qt::red, [&](PaintSurface* s) {
        DrawTextIn(s, Rect{10, 10, 30, 20}, "88888888", style);
    });
    QRect ink = InkBox(out, Qt::red);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(10, 10, 20, 10).contains(ink));
}

TEST(Text, AnAmpersandIsAlwaysACharacter) {
    LoadFonts("");
    auto width = [](const char* text, uint32_t flags) {
        TextStyle style{GameFont, flags | TextSingleLine, false, false, 0, 0};
        QImage out = PaintedOn(QSize(300, 40), Qt::white, [&](PaintSurface* s) {
            DrawTextIn(s, Rect{0, 0, 300, 40}, text, style);
        });
        return InkBox(out, Qt::white).width();
    };
    // "&&" is two characters and "&x" no mnemonic, with or without TextNoPrefix.
    for (uint32_t flags : {TextLeft, TextNoPrefix}) {
        SCOPED_TRACE(flags);
        EXPECT_GT(width("A&&B", flags), width("A&B", flags));
        EXPECT_GT(width("A&B", flags), width("AB", flags));
        EXPECT_GT(width("&", flags), 0);
    }
}

TEST(Text, EndEllipsisShortensALineThatDoesNotFit) {
    LoadFonts("");
    TextStyle plain{GameFont, TextSingleLine, false, false, 0, 0};
    TextStyle ellipsis{GameFont, TextSingleLine | TextEndEllipsis, false, false, 0, 0};
    auto paint = [](const TextStyle& style, int width) {
        return PaintedOn(QSize(400, 40), Qt::white, [&](PaintSurface* s) {
            DrawTextIn(s, Rect{0, 0, width, 40}, "a very long name", style);
        });
    };
    // In a box wide enough both are the same line; in a narrow one the plain line is cut
    // at the edge and the ellipsis ends it before the edge instead.
    EXPECT_EQ(paint(plain, 400), paint(ellipsis, 400));
    QImage cut = paint(plain, 60);
    QImage shortened = paint(ellipsis, 60);
    EXPECT_NE(cut, shortened);
    EXPECT_LE(InkBox(shortened, Qt::white).right(), 60);
}

TEST(Text, BytesAreReadAsWindows1252WithoutGuessing) {
    EXPECT_EQ(LayerText("Zo\xEB \xE6r\xF8 \x80"
                        "5"),
              QStringLiteral("Zoë ærø €5"));
    // Well-formed UTF-8 is no exception: these are the bytes a Windows player typed.
    EXPECT_EQ(LayerText("M\xC3\xBCller"), QStringLiteral("MÃ¼ller"));
    EXPECT_EQ(LayerText("\x80 \x9F \x81"), QString::fromUtf16(u"\u20AC \u0178 \u0081"));
    EXPECT_EQ(LayerText(""), QString());
    EXPECT_EQ(LayerText(nullptr), QString());
}

TEST(Edge, RaisedInnerEdgeIsLightAboveAndLeftAndDarkBelowAndRight) {
    QPalette palette = QApplication::palette();
    QImage out = PaintedOn(QSize(20, 20), Qt::red, [](PaintSurface* s) {
        DrawRaisedInnerEdge(s, Rect{2, 3, 12, 15});
    });
    QRgb light = palette.color(QPalette::Light).rgb();
    QRgb dark = palette.color(QPalette::Dark).rgb();
    EXPECT_EQ(out.pixel(2, 3), light);
    EXPECT_EQ(out.pixel(6, 3), light);
    EXPECT_EQ(out.pixel(2, 8), light);
    EXPECT_EQ(out.pixel(11, 8), dark);
    EXPECT_EQ(out.pixel(6, 14), dark);
    EXPECT_EQ(out.pixel(11, 3), dark);
    EXPECT_EQ(out.pixel(6, 8), QColor(Qt::red).rgb()); // the inside is left alone
    EXPECT_EQ(InkBox(out, Qt::red), QRect(2, 3, 10, 12));
}

// ---------------------------------------------------------------------------------------
// Fonts, resources, dialog units.
// ---------------------------------------------------------------------------------------

// Both fonts have a cell (ascent plus descent) of 18 pixels, as a Windows font asked for a
// height of 18 has, or as near below it as the face allows, with the file and without it.
TEST(Fonts, BothFontsHaveACellOf18PixelsWithTheFileOrWithout) {
    const std::string files[] = {std::string(QUENMIRE_SOURCE_DIR) + "/resources/WILLROGE.ttf",
                                 "/nonexistent/WILLROGE.ttf"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        LoadFonts(file);
        for (FontId id : {GameFont, AboutFont}) {
            int cell = QFontMetrics(LayerFont(id)).height();
            EXPECT_LE(cell, 18) << "font " << id;
            EXPECT_GE(cell, 16) << "font " << id;
        }
        EXPECT_FALSE(LayerFont(GameFont).bold());
        EXPECT_TRUE(LayerFont(AboutFont).bold());
        ReleaseFonts(file);
    }
}

TEST(Fonts, TheGameFontFileGivesTheFaceWillroge) {
    std::string file = std::string(QUENMIRE_SOURCE_DIR) + "/resources/WILLROGE.ttf";
    ASSERT_TRUE(fs::exists(file)) << file;
    LoadFonts(file);
    EXPECT_EQ(QFontInfo(LayerFont(GameFont)).family(), QStringLiteral("WILLROGE"));
    ReleaseFonts(file);
    // Removed again: the face is no longer to be had.
    LoadFonts("");
    EXPECT_NE(QFontInfo(LayerFont(GameFont)).family(), QStringLiteral("WILLROGE"));
}

// The Top 10's texts in GameFont, with the file and without it, each against the width its
// box leaves it: a rank must end 2 pixels short of where its name's box begins (18 pixels
// in, 26 for "10."), and the moves, the label and the level must not be cut.
TEST(Fonts, TheTop10TextsFitTheirBoxesWithTheFileOrWithout) {
    struct Case {
        const char* Text;
        int Room;
    };
    const Case cases[] = {{"1.", 16},  {"4.", 16},  {"8.", 16},   {"9.", 16}, {"10.", 24},
                          {"100", 38}, {"999", 38}, {"Fox:", 40}, {"9", 35}};
    struct Setting {
        std::string File;
        const char* StandIn; // the face the matcher is told to give for WILLROGE, if any
    };
    // A monospaced face stands in for one whose figures are too wide until narrowed.
    const Setting settings[] = {
        {std::string(QUENMIRE_SOURCE_DIR) + "/resources/WILLROGE.ttf", nullptr},
        {"/nonexistent/WILLROGE.ttf", nullptr},
        {"/nonexistent/WILLROGE.ttf", "DejaVu Sans Mono"}};
    for (const Setting& setting : settings) {
        const std::string& file = setting.File;
        SCOPED_TRACE(file + " " + (setting.StandIn ? setting.StandIn : ""));
        if (setting.StandIn != nullptr) {
            QFont::insertSubstitution(QStringLiteral("WILLROGE"),
                                      QString::fromLatin1(setting.StandIn));
        }
        LoadFonts(file);
        QFont::removeSubstitutions(QStringLiteral("WILLROGE"));
        QFontMetrics metrics(LayerFont(GameFont));
        for (const Case& c : cases) {
            EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(c.Text)), c.Room)
                << '"' << c.Text << "\" in "
                << QFontInfo(LayerFont(GameFont)).family().toStdString();
        }
        ReleaseFonts(file);
    }
}

TEST(Resources, TheFourBitmapsDecodeAtTheirSizes) {
    struct Sheet {
        GamePicture Id;
        int32_t Width;
        int32_t Height;
    };
    for (Sheet sheet : {Sheet{SkinPicture, 362, 427}, Sheet{CellSheetPicture, 396, 279},
                        Sheet{ButtonSheetPicture, 287, 66}, Sheet{DigitSheetPicture, 100, 24}}) {
        SCOPED_TRACE(sheet.Id);
        CoreImage image{};
        ASSERT_TRUE(LoadPicture(sheet.Id, &image));
        EXPECT_EQ(image.Width, sheet.Width);
        EXPECT_EQ(image.Height, sheet.Height);
        for (int32_t i = 0; i < image.Width * image.Height; ++i) {
            ASSERT_EQ(image.Pixels[i] >> 24, 0u) << i; // 0x00RRGGBB
        }
        if (sheet.Id == SkinPicture) {
            EXPECT_EQ(image.Pixels[0], KeyColour);
            EXPECT_EQ(image.Pixels[362 * 427 - 1], KeyColour);
        }
        FreeCoreImage(&image);
    }
}

TEST(Resources, AnUnknownBitmapLeavesTheImageEmpty) {
    CoreImage image{};
    EXPECT_FALSE(LoadPicture(static_cast<GamePicture>(GamePictureCount), &image));
    EXPECT_EQ(image.Pixels, nullptr);
    EXPECT_FALSE(LoadPicture(SkinPicture, nullptr));
}

TEST(Resources, TheIconHasItsSmallAndLargeSizes) {
    const QIcon icon = LayerIcon();
    QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // The launcher's large pictures stay out of the window's icon, which every window keeps
    // and sends to the X server.
    for (const QSize& size : sizes) {
        EXPECT_LE(qMax(size.width(), size.height()), 64) << size.width();
        // The head keeps its outline: clear around it, opaque at its middle, as the
        // desktop's icon is (a picture read without its alpha would be a black square).
        QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), size);
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size.width();
        EXPECT_EQ(qAlpha(picture.pixel(size.width() - 1, 0)), 0) << size.width();
        QRgb middle = picture.pixel(size.width() / 2, size.height() / 2);
        EXPECT_EQ(qAlpha(middle), 255) << size.width();
        EXPECT_EQ(middle & 0xFFFFFFu, 0xD46424u) << size.width(); // the fox's orange
    }
}

// Whether an image-format plugin of Qt is mapped into this process.
bool ImageFormatPluginLoaded() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return false;
    }
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps) != nullptr) {
        found = std::strstr(line, "/imageformats/") != nullptr;
    }
    std::fclose(maps);
    return found;
}

// The built-in pictures are BMPs, which Qt reads itself: loading them brings in none
// of the image-format plugins, each a library mapped for the whole run. Checked in a fresh
// copy of this program, where no other test has loaded anything yet.
TEST(Resources, ThePicturesLoadNoImageFormatPlugin) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool loaded = true;
            for (GamePicture id :
                 {SkinPicture, CellSheetPicture, ButtonSheetPicture, DigitSheetPicture}) {
                CoreImage image{};
                loaded = LoadPicture(id, &image) && loaded;
                FreeCoreImage(&image);
            }
            loaded = !LayerIcon().isNull() && loaded;
            std::_Exit(!loaded ? 2 : ImageFormatPluginLoaded() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(DialogUnits, RoundToTheNearestPixelOfTheEightPointBase) {
    // The Options dialog's frame and OK button.
    EXPECT_EQ(DialogUnitsToPixelsX(142), 213);
    EXPECT_EQ(DialogUnitsToPixelsY(95), 154);
    EXPECT_EQ(DialogUnitRect(15, 75, 50, 14), QRect(23, 122, 75, 23));
    EXPECT_EQ(DialogUnitsToPixelsX(-3), -5);
    EXPECT_EQ(DialogUnitsToPixelsX(0), 0);
}
