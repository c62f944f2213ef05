// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "toolkit/accessibility.h"
#include "toolkit/caretblink.h"
#include "toolkit/tcustomedit.h"
#include "toolkit/textcontrol.h"
#include "toolkit/textengine.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QMimeData;
class QStyleOptionFrame;
struct CaretKey;

// A single-line input field. A pasted line break turns into a blank, and the characters
// follow the rule the form gives the field, as soon as they are typed or pasted.
//
// It looks and behaves as Qt's line edit, but lays out only the part of its text around
// what it shows, so that a line of millions of characters stays quick to type into and
// costs little more memory than the text itself.
class TEdit : public TCustomEdit<QWidget>,
              public accessibility::TextField,
              private TextEngine::Observer,
              private TextControl::Field
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE setTabOrder)

public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    // Which characters the field takes: where `firstMisfit` finds none out of place (-1),
    // a text goes in as it is; else `fitted` makes it fit. Without a rule, any text does.
    struct CharacterRule
    {
        qsizetype (*firstMisfit)(QStringView text) = nullptr;
        QString (*fitted)(QStringView text) = nullptr;
    };
    void setCharacterRule(CharacterRule rule);

    // The whole text, in code page 1252.
    std::string Text() const;

    QString text() const { return store().toString(); }
    QString selectedText() const;
    bool hasSelectedText() const;
    int selectionStart() const;
    int selectionEnd() const;
    int selectionLength() const;
    int cursorPosition() const;
    void setCursorPosition(int position);
    void setSelection(int start, int length);
    void deselect();
    void insert(const QString &text);
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    QRect cursorRect() const;

    QMenu *createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void setText(const QString &text);
    void clear();
    void selectAll();
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();
    void editingFinished();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    using Kind = TextEngine::Kind;

    void initStyleOption(QStyleOptionFrame *option) const;
    QRect contentsArea() const;

    const TextStore &store() const;
    const TextStore &heldText() const override { return store(); }
    QRect characterRect(qsizetype offset) override;
    qsizetype offsetAt(QPoint point) override;
    void textHasChanged(bool edited);

    QString fitted(const QString &text) const override;
    qsizetype step(qsizetype position, int direction, QTextLayout::CursorMode mode) override;
    QMimeData *offered(qsizetype from, qsizetype to, QClipboard::Mode mode) override;
    void commitPreedit() override;
    void changed(bool edited, bool selectionMoved) override;

    void aboutToChange(qsizetype position, qsizetype removed) override;
    void textReplaced(qsizetype position, qsizetype removed, qsizetype inserted) override;
    void textReset(qsizetype removed, qsizetype inserted) override;

    void moveCaret(qsizetype position, bool mark) override;
    void cursorWord(bool mark, bool forward);
    bool moveByKey(CaretKey key);
    void selectWordAt(qsizetype position);
    void deleteSelected();
    bool handleShortcutOverride(QKeyEvent *event);
    void emitCursorPositionChanged();
    void updateAfterSelectionChange();

    // Of the laid-out window of the text, around the caret (LineWindow).
    qsizetype nextPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype previousPosition(qsizetype position, QTextLayout::CursorMode mode) const;
    qsizetype
    positionAt(int x,
               QTextLine::CursorPosition betweenOrOn = QTextLine::CursorBetweenCharacters) const;
    QRect rectAround(qsizetype position) const;
    int textOriginX() const;

    void setCursorVisible(bool visible);
    void startCaret();
    void setBlinking(bool enabled);
    void restartBlinking();

    struct Private;
    std::unique_ptr<Private> d;
};
