// The four bitmaps and the icon, built into the program as Qt resources.
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

struct BitmapResource {
    int32_t Id;
    const char* Path;
};
const BitmapResource Bitmaps[] = {{SkinBitmapId, ":/quenmire/skin.bmp"},
                                  {CellSheetId, ":/quenmire/cells.bmp"},
                                  {ButtonSheetId, ":/quenmire/buttons.bmp"},
                                  {DigitSheetId, ":/quenmire/digits.bmp"}};

// Every picture in this folder is one size of the icon.
const char IconFolder[] = ":/quenmire/icons";

const char* BitmapPath(int32_t id) {
    for (const BitmapResource& bitmap : Bitmaps) {
        if (bitmap.Id == id) {
            return bitmap.Path;
        }
    }
    return nullptr;
}

} // namespace

bool LoadBitmapResource(int32_t id, CoreImage* image) {
    const char* path = BitmapPath(id);
    if (image == nullptr || path == nullptr) {
        return false;
    }
    QImage decoded(QString::fromLatin1(path));
    if (decoded.isNull()) {
        return false;
    }
    // Whatever the file's depth (the art is 8-bit with a palette), the core wants 0x00RRGGBB.
    decoded = decoded.convertToFormat(QImage::Format_RGB32);
    if (!CreateCoreImage(image, decoded.width(), decoded.height())) {
        return false;
    }
    for (int32_t y = 0; y < image->Height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(decoded.constScanLine(y));
        uint32_t* out = image->Pixels + static_cast<size_t>(y) * image->Width;
        for (int32_t x = 0; x < image->Width; ++x) {
            out[x] = row[x] & 0xFFFFFFu;
        }
    }
    return true;
}

QIcon LayerIcon() {
    QIcon icon;
    QDir folder(QString::fromLatin1(IconFolder));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QImage image(folder.filePath(name));
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}
