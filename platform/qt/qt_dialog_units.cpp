// Dialog units to pixels for dialogs laid out from templates (the classic 8-point base).
#include "platform/qt/qt_layer.h"

namespace {

// The dialog base of an 8-point font at 96 DPI: 6 pixels per 4 horizontal units and 13
// pixels per 8 vertical units.
constexpr int BaseWidth = 6;
constexpr int BaseHeight = 13;

// value * numerator / denominator rounded to the nearest, halves away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

} // namespace

int DialogUnitsToPixelsX(int units) {
    return ScaleRounded(units, BaseWidth, 4);
}

int DialogUnitsToPixelsY(int units) {
    return ScaleRounded(units, BaseHeight, 8);
}

QRect DialogUnitRect(int x, int y, int width, int height) {
    return QRect(DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(width),
                 DialogUnitsToPixelsY(height));
}
