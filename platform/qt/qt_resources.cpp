// The four bitmaps and the icon, built into the program as Qt resources.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "skin/core_image.h"

namespace {

// By GamePicture.
const char* const PicturePaths[GamePictureCount] = {":/quenmire/skin.bmp", ":/quenmire/cells.bmp",
                                                    ":/quenmire/buttons.bmp",
                                                    ":/quenmire/digits.bmp"};

// Every picture in this folder is one size of the window's icon: the sizes a taskbar or a
// window list shows, since every size given is kept and sent to the X server with each
// window. They are BMPs with alpha, the desktop icon's PNGs in a form that Qt reads with
// its own decoder, so no code of libpng is run (and kept resident) for them.
const char IconFolder[] = ":/quenmire/icons";

const char* PicturePath(GamePicture picture) {
    return picture >= 0 && picture < GamePictureCount ? PicturePaths[picture] : nullptr;
}

// A reader of a built-in picture in a known format. With the format named and detection
// off, Qt reads it with its own decoder and loads no image-format plugin to ask whether
// the plugin could read it instead.
void ReadAs(QImageReader& reader, const char* format) {
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

// Copies an 8-bit picture with a palette, as the art is, through its palette into image;
// an index beyond the palette gives black.
void CopyIndexed(const QImage& decoded, CoreImage* image) {
    uint32_t palette[256] = {};
    const QList<QRgb> colours = decoded.colorTable();
    for (qsizetype i = 0; i < colours.size() && i < 256; ++i) {
        palette[i] = colours[i] & 0xFFFFFFu;
    }
    for (int32_t y = 0; y < image->Height; ++y) {
        const uchar* row = decoded.constScanLine(y);
        uint32_t* out = image->Pixels + static_cast<size_t>(y) * image->Width;
        for (int32_t x = 0; x < image->Width; ++x) {
            out[x] = palette[row[x]];
        }
    }
}

void CopyTrueColour(const QImage& decoded, CoreImage* image) {
    for (int32_t y = 0; y < image->Height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(decoded.constScanLine(y));
        uint32_t* out = image->Pixels + static_cast<size_t>(y) * image->Width;
        for (int32_t x = 0; x < image->Width; ++x) {
            out[x] = row[x] & 0xFFFFFFu;
        }
    }
}

} // namespace

bool LoadPicture(GamePicture picture, CoreImage* image) {
    const char* path = PicturePath(picture);
    if (image == nullptr || path == nullptr) {
        return false;
    }
    QImageReader reader(QString::fromLatin1(path));
    ReadAs(reader, "bmp");
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        return false;
    }
    // The core wants 0x00RRGGBB; the art is 8-bit with a palette, which is looked up
    // directly rather than through a second, 32-bit copy of the whole picture.
    bool indexed = decoded.format() == QImage::Format_Indexed8;
    if (!indexed && decoded.format() != QImage::Format_RGB32 &&
        decoded.format() != QImage::Format_ARGB32) {
        decoded = decoded.convertToFormat(QImage::Format_RGB32);
    }
    if (!CreateCoreImage(image, decoded.width(), decoded.height())) {
        return false;
    }
    if (indexed) {
        CopyIndexed(decoded, image);
    } else {
        CopyTrueColour(decoded, image);
    }
    return true;
}

QIcon LayerIcon() {
    QIcon icon;
    QDir folder(QString::fromLatin1(IconFolder));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QImageReader reader(folder.filePath(name));
        ReadAs(reader, "bmp");
        QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(std::move(image)));
        }
    }
    return icon;
}
