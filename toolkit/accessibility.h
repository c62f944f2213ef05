// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QRect>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <utility>

class QAccessibleEvent;
class QObject;
class TextStore;

// What a screen reader learns of the input line and the output pane: the interfaces Qt's
// line edit and plain text edit give, answered from the fields' own text, and the events
// those editors send when the text, the caret or the selection change.
namespace accessibility {

// What the fields' interfaces ask of a field beyond its public functions: its text as it
// is held, and where its characters are.
class TextField
{
public:
    virtual const TextStore &heldText() const = 0;
    // A character's rectangle on the screen; empty where it is not laid out in view.
    virtual QRect characterRect(qsizetype offset) = 0;
    // Where a click at the point on the screen puts the caret; -1 outside the field.
    virtual qsizetype offsetAt(QPoint point) = 0;

protected:
    ~TextField() = default;
};

// A field of wrapped lines also tells its items as its caret moves over them.
class WrappedTextField : public TextField
{
public:
    virtual qsizetype nextCharacter(qsizetype position) = 0;
    virtual std::pair<qsizetype, qsizetype> wordAt(qsizetype position) = 0;
    // The line as shown that holds the position, where it is found within reach.
    virtual std::optional<std::pair<qsizetype, qsizetype>> shownLineSpan(qsizetype position) = 0;

protected:
    ~WrappedTextField() = default;
};

// Makes the fields' interfaces known to Qt; once is enough, further calls cost nothing.
void install();

// Qt passes events on only while an assistive technology is active. Where none is, a
// listener of the program's own may take them, as a test watches what a screen reader
// would be told.
using Listener = void (*)(QAccessibleEvent *event);
void setListener(Listener listener);

// Whether anyone takes the events. Without a listener the fields take out no text and
// send nothing.
bool listening();

// A changed text is told with at most this many of its characters, so that writing a
// line of hundreds of megabytes does not hand the whole of it to a screen reader.
constexpr qsizetype toldLength = 4096;

// The callers pass the texts cut to toldLength.
void textChanged(QObject *field, qsizetype position, QStringView removed, QStringView inserted);
// The removed text told as blanks, as Qt's plain text edit tells it.
void textReplaced(QObject *field, qsizetype position, qsizetype removedLength,
                  QStringView inserted);
void cursorMoved(QObject *field, qsizetype position);
// No selection is from -1 to -1, as Qt's line edit tells it.
void selectionChanged(QObject *field, qsizetype start, qsizetype end, qsizetype cursor);

} // namespace accessibility
