// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>
#include <QtGlobal>

class QAccessibleEvent;
class QObject;

// What a screen reader learns of the input line and the output pane: the interfaces Qt's
// line edit and plain text edit give, answered from the fields' own text, and the events
// those editors send when the text, the caret or the selection change.
namespace accessibility {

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
