// The Top 10 dialog on Qt: a fixed-size dialog whose client area the core paints.
#include <QDialog>
#include <QPainter>
#include <QPushButton>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"

namespace {

constexpr int ClientHeightBelowCaption = 290; // the outer height is the caption's plus this
constexpr int OkTop = 250;

class Top10Dialog : public QDialog {
  public:
    Top10Dialog(QWidget* owner, int width) : QDialog(owner, DialogWindowFlags()), Width(width) {
        setWindowTitle(QStringLiteral("Top 10"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("ok"));
        QRect button = DialogUnitRect(85, 180, 50, 14);
        // Centred on the outer width, not the client width, as the table is laid out.
        ok->setGeometry(Width / 2 - button.width() / 2, OkTop, button.width(), button.height());
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        CentreDialog(this, DialogArea::Screen, [this] { Fit(); });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        // The background is already the dialog colour; the table goes over it.
        QPainter painter(this);
        PaintSurface surface{&painter};
        PaintTop10(&surface);
    }

  private:
    const int Width; // the outer width

    // Outer size Width x (caption + 290). Without a frame (no window manager yet) the client
    // area takes the whole of it.
    void Fit() {
        QRect outer = frameGeometry();
        QRect inner = geometry();
        int left = inner.left() - outer.left();
        int right = outer.right() - inner.right();
        int top = inner.top() - outer.top();
        int bottom = outer.bottom() - inner.bottom();
        int caption = top > bottom ? top - bottom : 0;
        int width = Width - left - right;
        int height = caption + ClientHeightBelowCaption - top - bottom;
        setFixedSize(width > 0 ? width : Width, height > 0 ? height : ClientHeightBelowCaption);
    }
};

} // namespace

void RunTop10Dialog(int32_t width) {
    Top10Dialog dialog(MainWindowWidget(), width);
    // OK, Enter, Escape and the close box all just end it.
    dialog.exec();
}
