// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/accessibility.h"
#include "toolkit/caretblink.h"
#include "toolkit/dragscroll.h"
#include "toolkit/tcustomedit.h"
#include "toolkit/textcontrol.h"
#include "toolkit/textengine.h"
#include "toolkit/textstore.h"
#include "toolkit/tmemolines.h"
#include "toolkit/wrappedlines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

// A multi-line field that wraps its text at its width, as Qt's plain text edit does, and
// never scrolls sideways or shows a scroll bar. It holds any Unicode text, what the user
// types stays as typed, and a text in code page 1252 one byte per character. Writing,
// showing, clicking and typing cost what is shown, not the length of the text: only the
// lines in view are laid out and drawn, and a paragraph of millions of characters only
// as far down as it has been shown. Its selection is dragged, and text dropped into it, as
// in Qt's plain text edit.
class TMemo : public TCustomEdit<QAbstractScrollArea>,
              public accessibility::WrappedTextField,
              private TextEngine::Observer,
              private TextControl::Field,
              private TMemoLines::Memo
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    explicit TMemo(QWidget *parent = nullptr);
    ~TMemo() override;

    TMemoLines Lines{*this};

    // The initial content: each line followed by a line break.
    void setLines(const QStringList &lines);
    void Clear();

    // The text with '\n' between its paragraphs, as it is held.
    QString toPlainText() const { return store().toString(); }
    // Any kind of line break becomes '\n'; the caret goes to the start.
    void setPlainText(const QString &text);
    void clear() { Clear(); }
    qsizetype length() const { return store().size(); }
    bool holdsBytes() const { return !store().isWide(); }

    qsizetype cursorPosition() const;
    qsizetype anchor() const;
    void setCursorPosition(qsizetype position) { setSelection(position, position); }
    void setSelection(qsizetype anchor, qsizetype position);
    bool hasSelectedText() const;
    qsizetype selectionStart() const;
    qsizetype selectionEnd() const;
    QString selectedText() const;
    void selectAll();

    // As Qt's plain text edit's; a width of 0 hides the caret.
    void setCursorWidth(int width);
    // In the viewport; empty while the caret's line is not in view.
    QRect cursorRect() const;

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    // Replaces [from, to) by one step of the undo history, line breaks made paragraph ends;
    // the caret and the selection move with the text, as a second cursor's edit moves them.
    void replace(qsizetype from, qsizetype to, const QString &text);

    // The menu of an edit control, in the application's language.
    QMenu *createStandardContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    using Line = WrappedLines::Line;
    using Kind = TextEngine::Kind;

    // Line i of the text as shown, at most as long as a line is read.
    struct LineSpan
    {
        qsizetype position;
        qsizetype length;
    };
    LineSpan shownLine(int index);
    std::string lineText(int index) override;
    void replaceLine(int index, std::string_view text) override;
    void takeOver(std::string &&text) override;
    bool isEmpty() const override { return store().isEmpty(); }
    void forgetHistory() override;

    const TextStore &store() const;
    void setAnchor(qsizetype anchor);
    void replaceText(qsizetype from, qsizetype to, std::string_view text, Kind kind);

    QString fitted(const QString &text) const override;
    QMimeData *offered(qsizetype from, qsizetype to, QClipboard::Mode mode) override;

    void aboutToChange(qsizetype position, qsizetype removed) override;
    void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted) override;
    void textReset(qsizetype removed, qsizetype inserted) override;

    void setFormat();

    void moveCaret(qsizetype position, bool select) override;
    bool moveByKey(QKeyEvent *event);
    qsizetype step(qsizetype position, int direction, QTextLayout::CursorMode mode) override;
    qsizetype characterStep(qsizetype position, int direction);
    const TextStore &heldText() const override { return store(); }
    QRect characterRect(qsizetype offset) override;
    qsizetype offsetAt(QPoint point) override;
    qsizetype nextCharacter(qsizetype position) override { return characterStep(position, 1); }
    std::pair<qsizetype, qsizetype> wordAt(qsizetype position) override;
    void extendByWords(qsizetype position, qreal x);
    std::optional<std::pair<qsizetype, qsizetype>> shownLineSpan(qsizetype position) override;
    // The stretch of the position's paragraph within `neighbourhood` of it.
    std::pair<qsizetype, qsizetype> paragraphAround(qsizetype position) const;
    qsizetype nextParagraph(qsizetype position) const;
    qsizetype lineEnd(Line line);
    void pageStep(int direction, bool select);
    // The view follows the caret where its line can be found in reach.
    void ensureCaretVisible();

    void startDrag();
    void forgetDrop();
    void setDropCaret(qsizetype position);

    void restartBlinking();
    void updateView();
    void tellCaret();

    struct Private;
    std::unique_ptr<Private> d;
};
