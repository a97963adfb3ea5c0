// The Linux layer's accessibility (AT-SPI through Qt): a screen reader's view of the main window.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qt_layer.h"
#include "shell/commands.h"
#include "shell/reader_text.h"
#include "skin/layout.h"

namespace {

// The main window, once WatchReader has been told of it; null again when it is gone.
QPointer<QWidget> Watched;

// The board's columns and rows, as the table shows them.
constexpr int BoardSide = 10;
constexpr int CellCount = BoardSide * BoardSide;

// The window's children, in reading order: the five buttons along the top, the board, the
// counters under it, and the line that says what just happened.
constexpr int BoardChild = SkinButtonCount;
constexpr int CountersChild = SkinButtonCount + 1;
constexpr int StatusChild = SkinButtonCount + 2;
constexpr int WindowChildCount = SkinButtonCount + 3;

// A rectangle of the main window's as a screen rectangle; empty without the window.
QRect ScreenRect(const Rect& area) {
    QWidget* window = Watched.data();
    if (window == nullptr) {
        return QRect();
    }
    QRect local = ToQRect(area);
    return QRect(window->mapToGlobal(local.topLeft()), local.size());
}

Rect CellRect(int col, int row) {
    int32_t left = BoardRect.Left + col * CellPitchX;
    int32_t top = BoardRect.Top + row * CellPitchY;
    return Rect{left, top, left + CellPitchX, top + CellPitchY};
}

// The cell the keyboard's cursor stands on, as FocusBoardCell last said; none until then.
int FocusedCol = -1;
int FocusedRow = -1;

// What AnnounceToReader said last: the status line's text.
QString LastAnnouncement;

class WindowAccessible;

// A part of the main window that is no widget of its own: it lives as long as the window's
// interface, which owns it.
class PartAccessible : public QAccessibleInterface {
  public:
    explicit PartAccessible(QAccessibleInterface* parent) : Parent(parent) {}
    bool isValid() const override { return Parent->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Parent->window(); }
    QAccessibleInterface* parent() const override { return Parent; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QAccessibleInterface* Parent;
};

// One skin button: a push button with its face's name, pressed as a click presses it.
class ButtonAccessible : public PartAccessible, public QAccessibleActionInterface {
  public:
    ButtonAccessible(QAccessibleInterface* parent, int index)
        : PartAccessible(parent), Index(index) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? LayerText(SkinButtonName(Index)) : QString();
    }
    QRect rect() const override { return ScreenRect(SkinButtonRects[Index]); }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.hasPopup = Index < 3;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // F10 in the main window opens File's menu, as pressing the button does.
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name != pressAction() || Index != 0) {
            return {};
        }
        return {QStringLiteral("F10")};
    }
    void doAction(const QString& name) override {
        if (name != pressAction()) {
            return;
        }
        // The button's menu or dialog runs a modal loop of its own: not inside the reader's
        // call, which waits for an answer, but once the event loop is back.
        int index = Index;
        QMetaObject::invokeMethod(
            Watched.data(),
            [index] {
                const Rect& r = SkinButtonRects[index];
                RunSkinButton(index + 1, Point{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            },
            Qt::QueuedConnection);
    }

  private:
    int Index;
};

// A line of text: the counters, or the status line that says a probe's result.
class LineAccessible : public PartAccessible {
  public:
    LineAccessible(QAccessibleInterface* parent, bool status)
        : PartAccessible(parent), Status(status) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QString();
        }
        return Status ? LastAnnouncement : LayerText(CountersText().c_str());
    }
    // The status line has no place of its own on the skin: it stands where the counters are.
    QRect rect() const override {
        return ScreenRect(
            Rect{MovesTextRect.Left, MovesTextRect.Top, FoxesLeftRect.Right, FoxesLeftRect.Bottom});
    }
    QAccessible::Role role() const override {
        return Status ? QAccessible::StatusBar : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

  private:
    bool Status;
};

class BoardAccessible;

// One cell of the board: what it shows, focused where the keyboard's cursor stands.
class CellAccessible : public PartAccessible, public QAccessibleTableCellInterface {
  public:
    CellAccessible(QAccessibleInterface* board, int col, int row)
        : PartAccessible(board), Col(col), Row(row) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? LayerText(CellText(Col, Row).c_str()) : QString();
    }
    QRect rect() const override { return ScreenRect(CellRect(Col, Row)); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.readOnly = true;
        s.focused = Col == FocusedCol && Row == FocusedRow;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Col; }
    int rowIndex() const override { return Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return Parent; }

  private:
    int Col;
    int Row;
};

// Registers part with the accessibility cache, which then owns it; its id, to let it go.
QAccessible::Id Keep(QAccessibleInterface* part) {
    return QAccessible::registerAccessibleInterface(part);
}

// The board: a table of ten rows of ten cells, child i being row i / 10, column i % 10.
class BoardAccessible : public PartAccessible, public QAccessibleTableInterface {
  public:
    explicit BoardAccessible(QAccessibleInterface* parent) : PartAccessible(parent) {
        for (int i = 0; i < CellCount; ++i) {
            Cells[i] = new CellAccessible(this, i % BoardSide, i / BoardSide);
            CellIds[i] = Keep(Cells[i]);
        }
    }
    ~BoardAccessible() override {
        for (QAccessible::Id id : CellIds) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    CellAccessible* Cell(int col, int row) const { return Cells[row * BoardSide + col]; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Board") : QString();
    }
    QRect rect() const override { return ScreenRect(BoardRect); }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < CellCount ? Cells[index] : nullptr;
    }
    int childCount() const override { return CellCount; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < CellCount; ++i) {
            if (Cells[i] == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (CellAccessible* cell : Cells) {
            if (cell->rect().contains(x, y)) {
                return cell;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (FocusedCol < 0 || FocusedRow < 0) {
            return nullptr;
        }
        return Cell(FocusedCol, FocusedRow);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= BoardSide || column < 0 || column >= BoardSide) {
            return nullptr;
        }
        return Cell(column, row);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return BoardSide; }
    int rowCount() const override { return BoardSide; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    CellAccessible* Cells[CellCount];
    QAccessible::Id CellIds[CellCount];
};

// The main window: a frame named by its title, holding the buttons, the board, the
// counters and the status line. It keeps the texts it last told the reader of, so that a
// change names only what changed.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {
        for (int i = 0; i < SkinButtonCount; ++i) {
            Parts[i] = new ButtonAccessible(this, i);
        }
        Board = new BoardAccessible(this);
        Parts[BoardChild] = Board;
        Parts[CountersChild] = new LineAccessible(this, false);
        Parts[StatusChild] = new LineAccessible(this, true);
        for (int i = 0; i < WindowChildCount; ++i) {
            PartIds[i] = Keep(Parts[i]);
        }
        for (int i = 0; i < CellCount; ++i) {
            ToldCells[i] = CellText(i % BoardSide, i / BoardSide);
        }
        ToldCounters = CountersText();
    }
    ~WindowAccessible() override {
        for (QAccessible::Id id : PartIds) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < WindowChildCount ? Parts[index] : nullptr;
    }
    int childCount() const override { return WindowChildCount; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < WindowChildCount; ++i) {
            if (Parts[i] == child) {
                return i;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAccessibleInterface* part : Parts) {
            if (part->rect().contains(x, y)) {
                return part;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAccessibleInterface* cell = Board->focusChild();
        return cell != nullptr ? cell : QAccessibleWidget::focusChild();
    }

    BoardAccessible* BoardPart() const { return Board; }
    QAccessibleInterface* Part(int index) const { return Parts[index]; }

    // Tells the reader of each cell and of the counters whose text is not what it was told.
    void TellChanges() {
        for (int i = 0; i < CellCount; ++i) {
            std::string now = CellText(i % BoardSide, i / BoardSide);
            if (now != ToldCells[i]) {
                ToldCells[i] = now;
                QAccessibleEvent event(Board->child(i), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
        std::string counters = CountersText();
        if (counters != ToldCounters) {
            ToldCounters = counters;
            QAccessibleEvent event(Parts[CountersChild], QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }

  private:
    QAccessibleInterface* Parts[WindowChildCount];
    QAccessible::Id PartIds[WindowChildCount];
    BoardAccessible* Board;
    std::string ToldCells[CellCount];
    std::string ToldCounters;
};

QAccessibleInterface* MakeAccessible(const QString&, QObject* object) {
    QWidget* window = Watched.data();
    if (window == nullptr || object != window) {
        return nullptr;
    }
    return new WindowAccessible(window);
}

// The main window's interface, made when first asked for; null without a window.
WindowAccessible* MainAccessible() {
    QWidget* window = Watched.data();
    if (window == nullptr) {
        return nullptr;
    }
    return dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(window));
}

} // namespace

void WatchReader(QWidget* window) {
    Watched = window;
    // Factories are asked newest first, and the application's own, which answers for every
    // plain widget, is installed with it: this one comes after.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(MakeAccessible);
    }
    // Without a reader nothing has been asked of the window yet, and nothing is made now.
    if (!QAccessible::isActive()) {
        return;
    }
    // An interface made for the window before it was known as the game's is let go.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window);
    if (made != nullptr && dynamic_cast<WindowAccessible*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void FocusBoardCell(int32_t col, int32_t row) {
    if (col < 0 || col >= BoardSide || row < 0 || row >= BoardSide) {
        return;
    }
    FocusedCol = col;
    FocusedRow = row;
    if (!QAccessible::isActive()) {
        return;
    }
    WindowAccessible* window = MainAccessible();
    if (window == nullptr) {
        return;
    }
    QAccessibleEvent event(window->BoardPart()->Cell(col, row), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void ReaderTextsChanged() {
    // Without a reader listening, nothing is asked and nothing needs telling.
    if (!QAccessible::isActive()) {
        return;
    }
    WindowAccessible* window = MainAccessible();
    if (window != nullptr) {
        window->TellChanges();
    }
}

void AnnounceToReader(const char* text) {
    LastAnnouncement = LayerText(text == nullptr ? "" : text);
    if (!QAccessible::isActive()) {
        return;
    }
    WindowAccessible* window = MainAccessible();
    if (window == nullptr) {
        return;
    }
    QAccessibleEvent event(window->Part(StatusChild), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
